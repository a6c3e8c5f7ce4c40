// What the DOS build puts in place of `try { ... } catch (const
// std::bad_alloc&) { ... }`, which it cannot compile without exceptions:
// the build defines
//   try        as  for (AllocationTry t; t.Once();) if (__builtin_setjmp(t.point) == 0)
//   catch(...) as  else
// for the files that hold such a block (see dos.mk), so that when the heap
// is used up inside the block, operator new jumps back to it and the
// block's handler runs, as it runs on Linux when std::bad_alloc is thrown.
// Only a handler that never returns (one that goes to Program::Fail) may
// be written this way; nothing inside the block between the try and the
// allocation may need a destructor.
#ifndef DOORHOP_RUNTIME_ALLOCATION_TRY_H_
#define DOORHOP_RUNTIME_ALLOCATION_TRY_H_

namespace doorhop::runtime {

class AllocationTry {
 public:
  AllocationTry();
  ~AllocationTry();
  AllocationTry(const AllocationTry&) = delete;
  AllocationTry& operator=(const AllocationTry&) = delete;

  /// True the first time only: the loop of the definition runs once.
  bool Once() {
    if (done) return false;
    done = true;
    return true;
  }

  /// Where operator new jumps to (__builtin_setjmp's buffer).
  void* point[5];

  /// The innermost block that is running, if any; operator new takes it
  /// off before it jumps there, so that the handler's own allocations do
  /// not jump back.
  static AllocationTry* innermost;
  AllocationTry* outer;

 private:
  bool done = false;
};

}  // namespace doorhop::runtime

#endif  // DOORHOP_RUNTIME_ALLOCATION_TRY_H_
