// Calls of the DOS and BIOS services of real mode, for the DOS build: the
// registers a service takes and gives, the interrupt that calls it, and
// the services called from more than one place.
#ifndef DOORHOP_PLATFORM_MSDOS_RUNTIME_REAL_MODE_H_
#define DOORHOP_PLATFORM_MSDOS_RUNTIME_REAL_MODE_H_

#include <cstdint>

namespace doorhop::platform::msdos::runtime {

/// The registers of a service call. Each is a whole 32-bit register, so
/// that the compiler keeps nothing in an upper half that a BIOS could
/// change, but only the low 16 bits are handed over and read back.
struct Registers {
  std::uint32_t ax = 0;
  std::uint32_t bx = 0;
  std::uint32_t cx = 0;
  std::uint32_t dx = 0;
  std::uint32_t si = 0;
  std::uint32_t di = 0;
  bool carry = false;  // the service refused (DOS), or another meaning of CF
  bool zero = false;   // ZF, as INT 16h reports a waiting key

  std::uint16_t AX() const { return static_cast<std::uint16_t>(ax); }
  std::uint8_t AL() const { return static_cast<std::uint8_t>(ax); }
  std::uint16_t DX() const { return static_cast<std::uint16_t>(dx); }
  std::uint8_t DL() const { return static_cast<std::uint8_t>(dx); }
  std::uint8_t DH() const { return static_cast<std::uint8_t>(dx >> 8); }
};

/// Calls interrupt `kVector` with `r` and puts what it gives back into `r`.
/// BP, DS and ES are kept across the call, as some services (INT 21h 59h,
/// the video services of some BIOSes) change them.
template <std::uint8_t kVector>
inline void Interrupt(Registers& r) {
  std::uint32_t ax = r.ax & 0xFFFF;
  // The flags go into the upper half of EAX on the way back.
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "int %[vector]\n\t"
      "pushfw\n\t"
      "rorl $16, %%eax\n\t"
      "popw %%ax\n\t"
      "rorl $16, %%eax\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
      : [vector] "i"(kVector)
      : "memory", "cc");
  std::uint32_t flags = ax >> 16;
  r.ax = ax & 0xFFFF;
  r.carry = (flags & 0x0001) != 0;
  r.zero = (flags & 0x0040) != 0;
}

/// Calls a DOS service (INT 21h) that changes no register but those it
/// answers in, as the handle services and most others do: AX, BX, CX and
/// DX go in, and AX and DX hold the answer; false when DOS refused the
/// call (CF), with AX then DOS's error. Only the low 16 bits of each
/// register count. The compiler may keep 32-bit values in the other
/// registers across the call: DOS and the BIOS, as real-mode code, leave
/// their upper halves alone, and so must anything hooked into INT 21h.
inline bool AskDos(std::uint32_t& ax, std::uint32_t bx, std::uint32_t cx, std::uint32_t& dx) {
  bool refused;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(refused) : : "memory");
  return !refused;
}

/// The same for a call whose answer is only whether DOS refused it.
inline bool CallDos(std::uint32_t ax, std::uint32_t bx = 0, std::uint32_t cx = 0,
                    std::uint32_t dx = 0) {
  return AskDos(ax, bx, cx, dx);
}

/// Calls BIOS service `kVector` that takes and answers in AX, BX, CX and
/// DX, with no answer in the flags (the video services). BP, DS and ES are
/// kept across the call, as some video BIOSes change them; SI and DI are
/// taken to change too.
template <std::uint8_t kVector>
inline void CallBios(std::uint32_t& ax, std::uint32_t& bx, std::uint32_t& cx, std::uint32_t& dx) {
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "int %[vector]\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
      : [vector] "i"(kVector)
      : "memory", "cc", "esi", "edi");
}

/// The offset of a byte of the program's segment, as a service takes it in
/// DX, SI or DI. Everything the program addresses lies below 64 KiB.
inline std::uint16_t OffsetOf(const void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

/// Reads a word, or a byte, of memory outside the program's segment.
inline std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("pushw %%es\n\tmovw %[segment], %%es\n\tmovw %%es:(%[offset]), %[value]\n\tpopw %%es"
               : [value] "=r"(value)
               : [segment] "r"(segment), [offset] "b"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}
inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint8_t>(PeekWord(segment, offset));
}

/// Copies `count` words from the program's segment to `segment`:`offset`.
inline void CopyWordsOut(const std::uint16_t* from, std::uint16_t segment, std::uint16_t offset,
                         std::uint16_t count) {
  std::uint32_t source = OffsetOf(from);
  std::uint32_t target = offset;
  std::uint32_t words = count;
  asm volatile("pushw %%es\n\tmovw %[segment], %%es\n\trep movsw\n\tpopw %%es"
               : "+S"(source), "+D"(target), "+c"(words)
               : [segment] "r"(segment)
               : "memory");
}

/// The BIOS data area's segment.
inline constexpr std::uint16_t kBiosData = 0x0040;

// The services that more than one part of the DOS build calls.

/// Closes DOS's file handle `handle` (INT 21h 3Eh); false when DOS refuses.
inline bool CloseHandle(std::uint16_t handle) { return CallDos(0x3E00, handle); }

/// DOS's Ctrl-Break checking (INT 21h 33h): whether DOS also looks for
/// Ctrl-C and Ctrl-Break at calls other than console input and output.
inline bool BreakChecking() {
  std::uint32_t ax = 0x3300;
  std::uint32_t dx = 0;
  AskDos(ax, 0, 0, dx);
  return (dx & 0xFF) != 0;
}
inline void SetBreakChecking(bool on) { CallDos(0x3301, 0, 0, on ? 1 : 0); }

/// Gives the rest of the time slice to the other programs where a
/// multitasker runs (INT 2Fh 1680h); elsewhere nothing happens.
inline void GiveUpTimeSlice() {
  Registers r;
  r.ax = 0x1680;
  Interrupt<0x2F>(r);
}

}  // namespace doorhop::platform::msdos::runtime

#endif  // DOORHOP_PLATFORM_MSDOS_RUNTIME_REAL_MODE_H_
