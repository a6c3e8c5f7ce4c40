// What the compiler and libstdc++'s headers expect of a C++ runtime in
// the DOS build, besides operator new and delete (runtime/memory.cc).
#include "platform/msdos/runtime/program_heap.h"
#include "platform/msdos/runtime/runtime.h"

namespace {

// The heap used up, as libstdc++ reports it: the same end as when operator
// new finds no room (runtime/memory.cc).
[[noreturn]] void OutOfMemory() {
  doorhop::platform::msdos::runtime::HeapUsedUp();
  doorhop::platform::msdos::runtime::EndOutOfMemory();  // the new handler returned
}

// A broken precondition of the standard library: a fault of the program.
[[noreturn]] void BrokenContract() { doorhop::platform::msdos::runtime::EndInternalError(); }

}  // namespace

namespace std {

void __throw_bad_alloc() { OutOfMemory(); }
void __throw_bad_array_new_length() { OutOfMemory(); }
void __throw_length_error(const char*) { OutOfMemory(); }
void __throw_logic_error(const char*) { BrokenContract(); }
void __throw_out_of_range(const char*) { BrokenContract(); }
void __throw_out_of_range_fmt(const char*, ...) { BrokenContract(); }
void __throw_invalid_argument(const char*) { BrokenContract(); }

}  // namespace std

extern "C" {

// Static objects are never destroyed: the program ends through DOS, which
// closes its files, and nothing else is left to undo.
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void __cxa_pure_virtual() { BrokenContract(); }

}  // extern "C"
