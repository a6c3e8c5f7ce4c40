#include "platform/msdos/runtime/runtime.h"

#include <cstddef>
#include <cstdint>

#include "platform/msdos/runtime/program_heap.h"
#include "platform/msdos/runtime/real_mode.h"

// Laid out by the linker script (runtime/doorhop.ld) and the start-up
// (runtime/start.S).
extern "C" {
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
extern char __stack_size[];  // its address is the stack's size
void doorhop_ctrl_c_handler();
void doorhop_critical_error_handler();
extern volatile std::uint16_t doorhop_critical_error;
[[noreturn]] __attribute__((regparm(0))) void RuntimeStart(std::uint32_t dataEnd,
                                                           std::uint32_t blockEnd);
}

#ifdef DOORHOP_MEASURE_MEMORY
// What the start-up fills the free memory with in the build that measures
// it (start.S reads it from here): the bytes still holding it at the end
// were never used.
extern "C" const std::uint8_t doorhop_unused_fill = 0xA5;
#endif

namespace doorhop::platform::msdos::runtime {
namespace {

struct Vector {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

struct Start {
  bool breakChecking = false;
  Vector ctrlC;
  Vector criticalError;
};
Start start;

Vector GetVector(std::uint8_t number) {
  std::uint32_t ax = 0x3500u | number;
  std::uint32_t bx = 0;
  asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %%ax\n\tpopw %%es"
               : "+a"(ax), "+b"(bx)
               :
               : "memory", "cc");
  return {static_cast<std::uint16_t>(ax), static_cast<std::uint16_t>(bx)};
}

void SetVector(std::uint8_t number, Vector vector) {
  std::uint32_t ax = 0x2500u | number;
  std::uint32_t dx = vector.offset;
  std::uint16_t segment = vector.segment;
  asm volatile("pushw %%ds\n\tmovw %[segment], %%ds\n\tint $0x21\n\tpopw %%ds"
               : "+a"(ax), "+d"(dx)
               : [segment] "r"(segment)
               : "memory", "cc");
}

std::uint16_t OwnSegment() {
  std::uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

void WriteToStandardOutput(const char* text) {
  CallDos(0x4000, 1, __builtin_strlen(text), OffsetOf(text));
}

#ifdef DOORHOP_MEASURE_MEMORY
// The stack, as the start-up laid it out: from its bottom to the end of the
// block.
struct Stack {
  std::uint32_t bottom = 0;
  std::uint32_t end = 0;
};
Stack stack;

// How much of the heap and the stack a run used at most, in bytes.
struct MemoryUse {
  std::uint32_t heapPeak = 0;
  std::uint32_t heapSize = 0;
  std::uint32_t stackPeak = 0;
  std::uint32_t stackSize = 0;
};

MemoryUse MeasureMemoryUse() {
  MemoryUse use;
  use.heapPeak = ProgramHeap().peak();
  use.heapSize = ProgramHeap().size();
  use.stackSize = stack.end - stack.bottom;
  const auto* bottom = reinterpret_cast<const std::uint8_t*>(stack.bottom);
  std::uint32_t untouched = 0;
  while (untouched < use.stackSize && bottom[untouched] == doorhop_unused_fill) ++untouched;
  use.stackPeak = use.stackSize - untouched;
  return use;
}

void AppendNumber(char*& out, std::uint32_t value) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
}

// Writes the memory the run used to MEMORY.TXT in the current directory:
// "heap <peak> of <size>", "stack <peak> of <size>", one a line.
void WriteMemoryReport() {
  MemoryUse use = MeasureMemoryUse();
  char text[80];
  char* out = text;
  auto put = [&out](const char* s) {
    while (*s != 0) *out++ = *s++;
  };
  put("heap ");
  AppendNumber(out, use.heapPeak);
  put(" of ");
  AppendNumber(out, use.heapSize);
  put("\r\nstack ");
  AppendNumber(out, use.stackPeak);
  put(" of ");
  AppendNumber(out, use.stackSize);
  put("\r\n");
  static const char kName[] = "MEMORY.TXT";
  std::uint32_t handle = 0x3C00;
  std::uint32_t dx = OffsetOf(kName);
  if (!AskDos(handle, 0, 0, dx)) return;
  CallDos(0x4000, handle, static_cast<std::uint32_t>(out - text), OffsetOf(text));
  CloseHandle(static_cast<std::uint16_t>(handle));
}
#endif

}  // namespace

void EndProgram(int status) {
#ifdef DOORHOP_MEASURE_MEMORY
  WriteMemoryReport();
#endif
  // The handlers are always in place by now: nothing before them in
  // StartProgram can end the program, and start.S's end for too little
  // memory goes to DOS itself.
  SetVector(0x23, start.ctrlC);
  SetVector(0x24, start.criticalError);
  SetBreakChecking(start.breakChecking);
  CallDos(0x4C00u | static_cast<std::uint8_t>(status));
  for (;;) {
  }
}

void EndOutOfMemory() {
  WriteToStandardOutput("doorhop: out of memory\r\n");
  EndProgram(1);
}

void EndInternalError() {
  WriteToStandardOutput("doorhop: internal error\r\n");
  EndProgram(1);
}

int TakeCriticalError() {
  std::uint16_t code = doorhop_critical_error;
  doorhop_critical_error = 0xFFFF;
  return code == 0xFFFF ? -1 : (code & 0xFF);
}

// Called by the start-up with the stack at the top of the block: `dataEnd`
// is the first byte past the program's data, `blockEnd` the end of the
// memory the program may use (64 KiB, or less when DOS had no more).
[[noreturn]] void StartProgram(std::uint32_t dataEnd, std::uint32_t blockEnd) {
  // Ctrl-C and Ctrl-Break go on as if they had not been pressed, and a
  // critical error fails the call that met it, from here to the end.
  start.breakChecking = BreakChecking();
  start.ctrlC = GetVector(0x23);
  start.criticalError = GetVector(0x24);
  std::uint16_t own = OwnSegment();
  SetVector(0x23, {own, OffsetOf(reinterpret_cast<const void*>(&doorhop_ctrl_c_handler))});
  SetVector(0x24, {own, OffsetOf(reinterpret_cast<const void*>(&doorhop_critical_error_handler))});

  auto stackSize = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__stack_size));
  std::uint32_t stackBottom = blockEnd - stackSize;
#ifdef DOORHOP_MEASURE_MEMORY
  stack = {stackBottom, blockEnd};
#endif
  StartProgramHeap(reinterpret_cast<void*>(dataEnd), stackBottom - dataEnd);

  for (void (**constructor)() = __init_array_start; constructor != __init_array_end;
       ++constructor) {
    (*constructor)();
  }
  EndProgram(main());
}

}  // namespace doorhop::platform::msdos::runtime

void RuntimeStart(std::uint32_t dataEnd, std::uint32_t blockEnd) {
  doorhop::platform::msdos::runtime::StartProgram(dataEnd, blockEnd);
}
