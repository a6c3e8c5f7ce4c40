// The few C library functions that the compiler and libstdc++'s headers
// call in the DOS build. The string instructions work on DS:SI and ES:DI,
// which the start-up made the program's one segment, and count in CX: no
// count in the one segment reaches 64 KiB. The C headers are not
// included: their declarations of these are not the ones defined here.
#include <cstddef>

#include "platform/msdos/runtime/runtime.h"

extern "C" {

// Four bytes a move, then the one to three left. The count is kept in EDX,
// which the call hands over free, rather than in a register to be saved.
void* memcpy(void* to, const void* from, std::size_t count) {
  void* target = to;
  std::size_t kept;
  asm volatile(
      "movl %%ecx, %%edx\n\t"
      "shrl $2, %%ecx\n\t"
      "rep movsl\n\t"
      "movl %%edx, %%ecx\n\t"
      "andl $3, %%ecx\n\t"
      "rep movsb"
      : "+D"(target), "+S"(from), "+c"(count), "=&d"(kept)
      :
      : "memory");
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
  if (count == 0) return 0;
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  bool same;
  asm("repe cmpsb" : "+S"(left), "+D"(right), "+c"(count), "=@ccz"(same) : : "memory");
  if (same) return 0;
  return left[-1] < right[-1] ? -1 : 1;
}

void* memchr(const void* in, int value, std::size_t count) {
  if (count == 0) return nullptr;
  const auto* at = static_cast<const unsigned char*>(in);
  bool found;
  asm("repne scasb" : "+D"(at), "+c"(count), "=@ccz"(found) : "a"(value) : "memory");
  return found ? const_cast<unsigned char*>(at - 1) : nullptr;
}

// CX counts down from FFFFh over the bytes and the NUL after them.
std::size_t strlen(const char* text) {
  std::size_t count = 0xFFFF;
  asm("repne scasb" : "+D"(text), "+c"(count) : "a"(0) : "memory", "cc");
  return 0xFFFE - count;
}

void abort() { doorhop::platform::msdos::runtime::EndInternalError(); }

}  // extern "C"
