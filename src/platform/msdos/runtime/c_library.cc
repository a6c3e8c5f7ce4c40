// The few C library functions that the compiler and libstdc++'s headers
// call in the DOS build. The string instructions work on DS:SI and ES:DI,
// which the start-up made the program's one segment. The C headers are
// not included: their declarations of these are not the ones defined here.
#include <cstddef>

#include "platform/msdos/runtime/runtime.h"

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
  void* target = to;
  asm volatile("rep movsb" : "+D"(target), "+S"(from), "+c"(count) : : "memory");
  return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
  auto* target = static_cast<unsigned char*>(to);
  const auto* source = static_cast<const unsigned char*>(from);
  if (target <= source || target >= source + count) return memcpy(to, from, count);
  // Overlapping, with the target above: from the end down.
  while (count > 0) {
    --count;
    target[count] = source[count];
  }
  return to;
}

void* memset(void* to, int value, std::size_t count) {
  void* target = to;
  asm volatile("rep stosb" : "+D"(target), "+c"(count) : "a"(value) : "memory");
  return to;
}

int memcmp(const void* a, const void* b, std::size_t count) {
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < count; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

void* memchr(const void* in, int value, std::size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(in);
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(bytes + i);
  }
  return nullptr;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

void abort() { doorhop::platform::msdos::runtime::EndInternalError(); }

}  // extern "C"
