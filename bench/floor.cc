// The least a whole run on the bench tree must cost: only the system calls
// that such a run cannot do without, made the plain way. It reads
// DOORHOP.CFG to its end, the door file's first block for the port and its
// first ten lines for the rest, each from an opening of its own; prints
// PRINTED_BYTES bytes one write each, as redirected output must be
// printed; and opens or creates the batch file, cuts it, writes BATCH_TEXT
// in one write and closes it. Run in the bench tree, where the program's
// own run reads and writes the same files.
//
//   floor DOOR_FILE BATCH_FILE BATCH_TEXT PRINTED_BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

char block[512];

// Reads `path` block by block until `lines` line ends have gone by, or to
// its end; false when it cannot be opened.
bool ReadLines(const char* path, long lines) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return false;
  ssize_t length;
  while (lines > 0 && (length = read(fd, block, sizeof block)) > 0) {
    for (ssize_t i = 0; i < length; ++i) lines -= block[i] == '\n';
  }
  return close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const char* batchText = argv[3];
  long printed = std::atol(argv[4]);
  if (!ReadLines("DOORHOP.CFG", 1L << 62) || !ReadLines(argv[1], 1) || !ReadLines(argv[1], 10)) {
    return 1;
  }
  for (long i = 0; i < printed; ++i) {
    if (write(1, "*", 1) != 1) return 1;
  }
  int batch = open(argv[2], O_WRONLY | O_CREAT, 0666);
  if (batch < 0 || ftruncate(batch, 0) != 0) return 1;
  std::size_t length = std::strlen(batchText);
  if (write(batch, batchText, length) != static_cast<ssize_t>(length)) return 1;
  return close(batch) == 0 ? 0 : 1;
}
