/*
 * Gives a test its own directory under the system's temporary directory, made by the constructor
 * and removed by the destructor. The file helpers turn a relative name into a full path through
 * At, then work on the real disk.
 */
#include "scratch_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace doorhop::test {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file inserts nothing and sets failbit on the string stream, but the result is still
  // "", not nullopt.
  bytes << in.rdbuf();
  return bytes.str();
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "doorhop-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the buffer must be writable and afterwards holds the
  // real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Give write permission back, so that read-only test files go too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
    // A directory gets its permissions before the iterator steps into it.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(root, ignored);
}

std::string ScratchDir::At(std::string_view relative) const {
  return root + "/" + std::string(relative);
}

void ScratchDir::MakeDirectory(std::string_view relative) const {
  std::filesystem::create_directories(At(relative));
}

void ScratchDir::WriteFile(std::string_view relative, std::string_view bytes) const {
  std::filesystem::path path = At(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::ReadFile(std::string_view relative) const {
  return ReadWholeFile(At(relative)).value_or("<none>");
}

bool ScratchDir::Exists(std::string_view relative) const {
  // lstat does not follow links, so a dangling symlink counts as existing.
  struct stat info;
  return lstat(At(relative).c_str(), &info) == 0;
}

}  // namespace doorhop::test
