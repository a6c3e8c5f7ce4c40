// A Windows handle that closes itself.
#ifndef DOORHOP_PLATFORM_WINDOWS_UNIQUE_HANDLE_H_
#define DOORHOP_PLATFORM_WINDOWS_UNIQUE_HANDLE_H_

#include <windows.h>

#include <utility>

namespace doorhop::platform::windows {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  /// Takes over `handle`; null and INVALID_HANDLE_VALUE are none.
  explicit UniqueHandle(HANDLE handle) : handle(Normal(handle)) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle, nullptr));
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  HANDLE get() const { return handle; }
  bool valid() const { return handle != nullptr; }
  /// Gives the handle up without closing it.
  HANDLE Release() { return std::exchange(handle, nullptr); }
  void Reset(HANDLE other = nullptr) {
    if (handle != nullptr) CloseHandle(handle);
    handle = Normal(other);
  }

 private:
  static HANDLE Normal(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }

  HANDLE handle = nullptr;
};

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_UNIQUE_HANDLE_H_
