// A scratch directory on the real disk, removed with everything in it; and
// the reading of a whole file, in it or anywhere else.
#ifndef DOORHOP_TESTS_SCRATCH_DIR_H_
#define DOORHOP_TESTS_SCRATCH_DIR_H_

#include <optional>
#include <string>
#include <string_view>

namespace doorhop::test {

/// The bytes of the file at `path`; nullopt when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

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
