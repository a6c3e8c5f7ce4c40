/*
 * Moves lines from the caller through a buffer to the operating system. WriteLine hands bytes to
 * Put, Put calls Flush whenever bytes remain that the buffer cannot take, and Flush sends the
 * pending cut ahead of the first block. A refused or short write ends in FailWrite, which raises
 * the failure through Program. isOpen and the registration with Program change together: Open sets
 * both, and Close or a closing FailWrite clears both, so a later CloseAtEnd does nothing.
 */
#include "textio/text_writer.h"

#include "textio/file_names.h"
#include "textio/message_text.h"

namespace doorhop::textio {

void TextWriter::Open(std::string_view name, OnFailedWrite whenAWriteFails) {
  path = CompletePathOrFail(program, name);
  onFailedWrite = whenAWriteFails;
  platform::Dos& dos = program.dos();
  platform::Status status = dos.Open(path, platform::Access::kWrite, &handle);
  if (!status.ok() && status.refusal() == platform::Refusal::kFileNotFound) {
    // Create with normal attributes, then open again for writing only.
    program.DeferTermination();
    platform::Handle created;
    status = dos.Create(path, &created);
    if (!status.ok()) program.Fail(status.message());
    status = dos.Close(created);
    if (!status.ok()) program.Fail(status.message());
    status = dos.Open(path, platform::Access::kWrite, &handle);
  }
  if (!status.ok()) program.Fail(status.message());
  // Registered before the device queries, so a failure in them leaves the file where End finds it.
  // No cut is pending yet, so that close leaves an existing file's content alone.
  isOpen = true;
  program.Opened(this);

  platform::DeviceInfo info;
  status = dos.GetDeviceInfo(handle, &info);
  if (!status.ok()) program.Fail(status.message());
  isDevice = info.isDevice;
  if (isDevice) {
    status = dos.SetRawMode(handle);
    if (!status.ok()) program.Fail(status.message());
  }
  capacity = isDevice ? 1 : kBlockSize;
  truncatePending = !isDevice;
  count = 0;
}

void TextWriter::WriteLine(std::string_view text) {
  if (isDevice) {
    for (const char& c : text) {
      if (c != 0x1A) Put({&c, 1});
    }
  } else {
    Put(text);
  }
  Put("\r\n");
  // Put keeps the last byte buffered; without this the LF would wait for the next line.
  if (isDevice) Flush(FileOnFailure::kLeftOpen);
}

// A buffer that is exactly full stays until more bytes come: the next call then finds room 0,
// takes nothing, flushes and goes round again.
void TextWriter::Put(std::string_view bytes) {
  for (;;) {
    std::size_t room = capacity - count;
    std::size_t taken = bytes.size() < room ? bytes.size() : room;
    bytes.copy(reinterpret_cast<char*>(buffer) + count, taken);
    count += taken;
    bytes.remove_prefix(taken);
    if (bytes.empty()) return;
    Flush(FileOnFailure::kLeftOpen);
  }
}

void TextWriter::Close() {
  if (!isOpen) return;
  Flush(FileOnFailure::kClosedFirst);
  // Cleared before the handle is closed, so a refused close is not tried again at the end of the
  // program.
  isOpen = false;
  program.Closed(this);
  platform::Status status = program.dos().Close(handle);
  if (!status.ok()) program.Fail(status.message());
  program.AllowTermination();
}

void TextWriter::Flush(FileOnFailure onRefusal) {
  platform::Dos& dos = program.dos();
  std::size_t taken = 0;
  if (truncatePending) {
    truncatePending = false;
    program.DeferTermination();
    // A write of no bytes cuts a DOS file at its current position, here still the start.
    platform::Status status = dos.Write(handle, {}, &taken);
    if (!status.ok()) FailWrite(onRefusal, status.message());
  }
  if (count == 0) return;
  // The buffer counts as empty before the write, so that bytes of a failed
  // write are never written again, not even when the file is closed later.
  std::size_t size = count;
  count = 0;
  platform::Status status = dos.Write(handle, std::span(buffer, size), &taken);
  if (!status.ok()) FailWrite(onRefusal, status.message());
  if (taken < size) {
    FailWrite(FileOnFailure::kClosedFirst, Joined({"write ", path, ": disk full (", Decimal(taken),
                                                   " of ", Decimal(size), " bytes written)"}));
  }
}

void TextWriter::FailWrite(FileOnFailure file, std::string_view failure) {
  platform::Dos& dos = program.dos();
  std::string what(failure);
  // A refused cut arrives with the buffer still filled; dropping it keeps a later close from
  // writing it.
  count = 0;
  if (!isDevice && onFailedWrite == OnFailedWrite::kCutBack) {
    std::uint64_t position = 0;
    std::size_t taken = 0;
    // The cut works at the current position, so the position must go back to 0 first.
    platform::Status status = dos.Seek(handle, 0, platform::SeekOrigin::kStart, &position);
    if (status.ok()) status = dos.Write(handle, {}, &taken);
    if (!status.ok())
      what.append("; cutting it back to length 0 failed too: ").append(status.message());
  }
  if (file == FileOnFailure::kClosedFirst) {
    isOpen = false;
    program.Closed(this);
    platform::Status status = dos.Close(handle);
    if (!status.ok()) what.append("; closing it failed too: ").append(status.message());
  }
  program.Fail(what);
}

}  // namespace doorhop::textio
