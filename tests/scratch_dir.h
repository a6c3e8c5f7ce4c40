// A scratch directory on the real disk, removed with everything in it.
#ifndef DOORHOP_TESTS_SCRATCH_DIR_H_
#define DOORHOP_TESTS_SCRATCH_DIR_H_

#include <string>
#include <string_view>

namespace doorhop::test {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return root; }
  /// `relative` below the scratch directory.
  std::string At(std::string_view relative) const;
  void MakeDirectory(std::string_view relative) const;
  void WriteFile(std::string_view relative, std::string_view bytes) const;
  /// The file's bytes, or "<none>" when it does not exist.
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

 private:
  std::string root;
};

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_SCRATCH_DIR_H_
