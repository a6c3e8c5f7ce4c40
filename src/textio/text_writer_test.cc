/*
 * Runs TextWriter on a simulated DOS and judges it by the bytes left in the file and by the calls
 * the machine recorded. WriterOnSim gives each test a fresh machine with the directory C:\WWIV and
 * a writer bound to its program. The list of write sizes shows order as well as amount, and a 0 in
 * it is a cut to length 0. Faults are placed by operation and ordinal: for a disk file write 1 is
 * the cut, so write 2 is the first block. A failure reaches the test as a thrown Failed.
 */
#include "textio/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "failure_catcher.h"

namespace doorhop::textio {
namespace {

using platform::Refusal;
using platform::sim::Op;
using test::Failed;
using test::ProgramOnSim;

constexpr const char* kBatch = "C:\\WWIV\\WWIV.BAT";

struct WriterOnSim : ProgramOnSim {
  WriterOnSim() { machine.dos.AddDirectory("C:\\WWIV"); }
  // The marker tells a file that is not there from one of length 0.
  std::string Bytes() { return machine.dos.FileBytes(kBatch).value_or("<missing>"); }
  std::vector<std::size_t> WriteSizes() {
    std::vector<std::size_t> sizes;
    for (const platform::sim::Call& call : machine.dos.CallsOf(Op::kWrite))
      sizes.push_back(call.size);
    return sizes;
  }
  // Writes the two lines of a batch file and closes it: the failure's
  // text, or "" when none came.
  std::string WriteBatchAndClose() {
    // The lines take 11 and 34 bytes with their CR LF, 45 in all. That is less than a block, so
    // nothing goes out before Close, and only Close needs the try.
    writer.WriteLine("@echo off");
    writer.WriteLine("BBS.COM /B2400 /S2400 /O /H /V15");
    try {
      writer.Close();
    } catch (const Failed& failed) {
      return failed.what;
    }
    return "";
  }
  // The base has built the program by the time this member binds to it, and outlives the writer.
  TextWriter writer{*program};
};

TEST(TextWriter, WritesLinesWithCrLfAndNothingElse) {
  WriterOnSim sim;
  sim.writer.Open(kBatch);
  sim.writer.WriteLine("@echo off");
  sim.writer.WriteLine("BBS.COM /O  /M /V1");
  sim.writer.Close();
  EXPECT_EQ(sim.Bytes(), "@echo off\r\nBBS.COM /O  /M /V1\r\n");
  EXPECT_EQ(sim.Bytes().size(), 31u);
  // The cut to length 0 and one write of the whole content, both at Close.
  EXPECT_EQ(sim.WriteSizes(), (std::vector<std::size_t>{0, 31}));
  EXPECT_TRUE(sim.machine.Violations().empty());
}

TEST(TextWriter, ReplacesAnExistingFileOnlyAtTheFirstWrite) {
  WriterOnSim sim;
  // Far longer than the 5 bytes that replace it, so a missing cut would show as leftover old
  // bytes.
  std::string old(2000, 'o');
  sim.machine.dos.AddFile(kBatch, old);
  sim.writer.Open(kBatch);
  sim.writer.WriteLine("new");
  EXPECT_EQ(sim.Bytes(), old);  // untouched until the buffer goes out
  sim.writer.Close();
  EXPECT_EQ(sim.Bytes(), "new\r\n");
  EXPECT_TRUE(sim.machine.dos.CallsOf(Op::kCreate).empty());
}

TEST(TextWriter, OpenAndCloseWithNothingWrittenLeavesLengthZero) {
  WriterOnSim sim;
  sim.machine.dos.AddFile(kBatch, "old content\r\n");
  sim.writer.Open(kBatch);
  // Flush sends the pending cut before it looks at the count, so an empty buffer still empties the
  // file.
  sim.writer.Close();
  EXPECT_EQ(sim.Bytes(), "");
}

TEST(TextWriter, EmptyLinesAndControlBytesGoOutUnchanged) {
  WriterOnSim sim;
  sim.writer.Open(kBatch);
  sim.writer.WriteLine("");
  // Only a device loses its 1Ah bytes; a disk file takes them, and a CR LF inside the text, as
  // they are.
  sim.writer.WriteLine("a\x1a\r\nb");
  sim.writer.Close();
  EXPECT_EQ(sim.Bytes(), "\r\na\x1a\r\nb\r\n");
}

TEST(TextWriter, CreatesAMissingFileThenOpensItAgain) {
  WriterOnSim sim;
  sim.writer.Open(kBatch);
  sim.writer.WriteLine("x");
  sim.writer.Close();
  EXPECT_EQ(sim.Bytes(), "x\r\n");
  EXPECT_EQ(sim.machine.dos.CallsOf(Op::kCreate).size(), 1u);
  // The first opening finds no file; the second follows the creation and gives the handle that is
  // written to.
  EXPECT_EQ(sim.machine.dos.CallsOf(Op::kOpen).size(), 2u);
}

TEST(TextWriter, LongLineGoesOutInBlocksAfterTheCut) {
  WriterOnSim sim;
  sim.writer.Open(kBatch);
  std::string line(600, 'L');
  sim.writer.WriteLine(line);
  // Put stores 512 of the 600 bytes and has 88 left, so it flushes, with the cut going first. The
  // 88 bytes and the CR LF then wait in the buffer as the 90 that Close writes.
  EXPECT_EQ(sim.WriteSizes(), (std::vector<std::size_t>{0, 512}));
  sim.writer.Close();
  EXPECT_EQ(sim.WriteSizes(), (std::vector<std::size_t>{0, 512, 90}));
  EXPECT_EQ(sim.Bytes(), line + "\r\n");
}

TEST(TextWriter, RefusedOpeningsChangeNothingOnDisk) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"a directory that does not exist", "C:\\NOWHERE\\WWIV.BAT"},
      {"an existing read-only file", kBatch},
      {"a directory", "C:\\WWIV"},
      {"a drive that does not exist", "Q:\\WWIV.BAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterOnSim sim;
    // The file stands in all four cases, so the ones that name another path also show that it is
    // left alone.
    sim.machine.dos.AddFile(kBatch, "old", /*readOnly=*/true);
    EXPECT_THROW(sim.writer.Open(c.path), Failed);
    EXPECT_EQ(sim.Bytes(), "old");
    EXPECT_FALSE(sim.machine.dos.Exists("C:\\NOWHERE"));
    EXPECT_EQ(sim.machine.dos.OpenFileCount(), 0);
  }
}

TEST(TextWriter, ShortWriteLeavesAnEmptyClosedFileAndIsNeverRetried) {
  WriterOnSim sim;
  sim.machine.dos.AddFile(kBatch, "@echo off\r\nBBS.COM /B2400 /S2400 /O /H /V15\r\n");
  // The cut is write 1; write 2 offers 45 bytes, of which 20 are taken, and this counts as a full
  // disk.
  sim.machine.dos.AddFault({.op = Op::kWrite, .nth = 2, .bytesTaken = 20, .path = kBatch});
  sim.writer.Open(kBatch, TextWriter::OnFailedWrite::kCutBack);
  std::string failure = sim.WriteBatchAndClose();
  EXPECT_NE(failure.find("disk full"), std::string::npos) << failure;
  EXPECT_EQ(sim.Bytes(), "");  // never a partial command
  EXPECT_EQ(sim.machine.dos.OpenFileCount(), 0);
  // The short write has already closed the file and cleared isOpen, so this returns at once.
  sim.writer.CloseAtEnd();  // the end of the program writes nothing more
  // The sizes are those asked for, not those taken: the cut, the short write, then the cut back.
  EXPECT_EQ(sim.WriteSizes(), (std::vector<std::size_t>{0, 45, 0}));
}

TEST(TextWriter, RefusedWriteWhileAddingALineLeavesTheFileOpenAndEmpty) {
  WriterOnSim sim;
  sim.machine.dos.AddFault(
      {.op = Op::kWrite, .nth = 2, .refusal = Refusal::kWriteFault, .path = kBatch});
  sim.writer.Open(kBatch, TextWriter::OnFailedWrite::kCutBack);
  // The first 512 bytes fill the buffer and their write is refused. The exception leaves Put
  // there, so the other 188 never reach the buffer.
  EXPECT_THROW(sim.writer.WriteLine(std::string(700, 'x')), Failed);
  EXPECT_EQ(sim.machine.dos.OpenFileCount(), 1);
  // The writer still counts as open, but its buffer is empty and no cut is pending, so this only
  // closes the handle.
  sim.writer.CloseAtEnd();
  EXPECT_EQ(sim.machine.dos.OpenFileCount(), 0);
  EXPECT_EQ(sim.Bytes(), "");
  // The refused block is not written again at the end.
  EXPECT_EQ(sim.WriteSizes(), (std::vector<std::size_t>{0, 512, 0}));
}

// Without a cut back the file keeps what was taken; with one that is
// refused too, the failure says so.
TEST(TextWriter, AFailedWriteKeepsWhatWasTakenUnlessCutBack) {
  for (auto onFailedWrite :
       {TextWriter::OnFailedWrite::kKeep, TextWriter::OnFailedWrite::kCutBack}) {
    SCOPED_TRACE(onFailedWrite == TextWriter::OnFailedWrite::kKeep ? "kept" : "cut back, refused");
    WriterOnSim sim;
    sim.machine.dos.AddFault({.op = Op::kWrite, .nth = 2, .bytesTaken = 20, .path = kBatch});
    // Write 3 is the cut back, so this fault is met only with kCutBack; with kKeep no third write
    // comes.
    sim.machine.dos.AddFault({.op = Op::kWrite,
                              .nth = 3,
                              .persistent = true,
                              .refusal = Refusal::kWriteProtected,
                              .path = kBatch});
    sim.writer.Open(kBatch, onFailedWrite);
    std::string failure = sim.WriteBatchAndClose();
    EXPECT_NE(failure.find("disk full"), std::string::npos) << failure;
    bool cutFailed = failure.find("cutting it back to length 0 failed too") != std::string::npos;
    EXPECT_EQ(cutFailed, onFailedWrite == TextWriter::OnFailedWrite::kCutBack) << failure;
    // The 20 bytes taken are the first line with its CR LF, 11 bytes, and 9 of the second. Both
    // rounds end with them, and only the failure's text differs.
    EXPECT_EQ(sim.Bytes(), "@echo off\r\nBBS.COM /");
    EXPECT_EQ(sim.machine.dos.OpenFileCount(), 0);
  }
}

TEST(TextWriter, RefusedCloseIsReportedWithTheFileClosed) {
  WriterOnSim sim;
  sim.machine.dos.AddFault({.op = Op::kClose, .nth = 2, .path = kBatch});
  sim.writer.Open(kBatch);  // the first close is the one after the creation
  sim.writer.WriteLine("x");
  // Flush has written the line before the handle is closed, so the content is whole although the
  // close is refused.
  EXPECT_THROW(sim.writer.Close(), Failed);
  EXPECT_EQ(sim.machine.dos.OpenFileCount(), 0);
  EXPECT_EQ(sim.Bytes(), "x\r\n");
}

TEST(TextWriter, DeviceGetsRawModeOneByteWritesAndNoEndOfFileByte) {
  WriterOnSim sim;
  sim.writer.Open("C:\\WWIV\\NUL");
  // The literal is split because a b straight after \x1a would be read as another hex digit.
  sim.writer.WriteLine(
      "a\x1a"
      "b");
  sim.writer.Close();
  // The bytes a, b, CR and LF go out one by one; the 1Ah is dropped, and no 0 leads the list
  // because a device gets no cut.
  EXPECT_EQ(sim.WriteSizes(), (std::vector<std::size_t>{1, 1, 1, 1}));
  EXPECT_EQ(sim.machine.dos.CallsOf(Op::kRawMode).size(), 1u);
}

TEST(TextWriter, DevicesOtherThanNulAreNotAvailable) {
  WriterOnSim sim;
  EXPECT_THROW(sim.writer.Open("LPT1:"), Failed);
  EXPECT_THROW(sim.writer.Open("PIPE:"), Failed);
  // The names are refused while the path is completed, before the machine is asked to open
  // anything.
  EXPECT_TRUE(sim.machine.dos.CallsOf(Op::kOpen).empty());
}

}  // namespace
}  // namespace doorhop::textio
