// A host file descriptor that closes itself.
#ifndef DOORHOP_PLATFORM_HOST_FILES_UNIQUE_FD_H_
#define DOORHOP_PLATFORM_HOST_FILES_UNIQUE_FD_H_

#include <unistd.h>

#include <utility>

namespace doorhop::platform::host::files {

class UniqueFd {
 public:
  UniqueFd() = default;
  /// Takes over `fd`; a negative one is none.
  explicit UniqueFd(int fd) : fd(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int get() const { return fd; }
  bool valid() const { return fd >= 0; }
  /// Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd, -1); }
  void Reset(int other = -1) {
    if (fd >= 0) ::close(fd);
    fd = other;
  }

 private:
  int fd = -1;
};

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_UNIQUE_FD_H_
