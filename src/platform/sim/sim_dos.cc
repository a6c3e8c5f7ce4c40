/*
 * Plays DOS in memory for a program under test, finding files and directories by upper-cased keys.
 * A call on a handle names it, logs itself, looks the handle up, consults the injected faults and
 * then does its work; Close alone releases the handle before the faults are asked. Refusals are
 * marked in the log, and breaches of the program's rules gather in `violations`. The end of the
 * program is a thrown ProgramEnded, which can also come out of Log, so a call must change nothing
 * before it has logged itself.
 */
#include "platform/sim/sim_dos.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace doorhop::platform::sim {

using platform::Access;
using platform::shared::DosDevice;
using platform::shared::DosPath;

namespace {
// PathOf gives the standard handles these names, so a fault on one of them must carry the same
// text as its path.
constexpr std::string_view kStdinName = "<stdin>";
constexpr std::string_view kStdoutName = "<stdout>";
}  // namespace

std::string_view OpName(Op op) {
  switch (op) {
    case Op::kOpen:
      return "open";
    case Op::kCreate:
      return "create";
    case Op::kClose:
      return "close";
    case Op::kRead:
      return "read";
    case Op::kWrite:
      return "write";
    case Op::kSeek:
      return "seek";
    case Op::kDeviceInfo:
      return "device info";
    case Op::kRawMode:
      return "raw mode";
    case Op::kCurrentDirectory:
      return "current directory";
    case Op::kMemory:
      return "memory";
  }
  return "?";
}

// Drive C is there from the start because `currentDrive` begins as C.
SimDos::SimDos() { AddDrive('C'); }

void SimDos::AddDrive(char drive) {
  drives.insert(drive);
  // emplace leaves an existing entry alone, so adding a drive again does not reset its current
  // directory.
  currentDirectories.emplace(drive, "");
}

// Builds the key of the first `count` components, so that parents can be looked up as well as the
// whole path. For bbs and door.sys on C, a count of 1 gives C:\BBS, 2 gives C:\BBS\DOOR.SYS, and 0
// gives the root, C:\.
std::string SimDos::KeyOf(const DosPath& path, std::size_t count) {
  std::string key{path.drive, ':'};
  if (count == 0) key += '\\';
  for (std::size_t i = 0; i < count; ++i) {
    key += '\\';
    key += platform::shared::UpperDosName(path.components[i]);
  }
  return key;
}

// A set-up path as the machine keys it, with backslashes for both
// separators. Its components must be DOS names: a real DOS, and the host
// through its aliases, hands out no others, so a test that sets up
// another stands for no machine.
std::string SimDos::SetUpPath(std::string_view path, std::size_t skip) {
  std::string key(path);
  std::replace(key.begin(), key.end(), '/', '\\');
  // A skip of 3 passes over the drive, colon and backslash; a directory given without them uses 0.
  // The min keeps substr from throwing on a shorter path.
  std::string_view rest = std::string_view(key).substr(std::min(skip, key.size()));
  while (!rest.empty()) {
    std::size_t end = rest.find('\\');
    std::string_view component = rest.substr(0, end);
    // A bad component is only recorded; the set-up goes on with it.
    if (!platform::shared::IsDosName(component)) {
      violations.push_back("set up with " + std::string(path) + ", whose " +
                           std::string(component) + " is no DOS name");
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return key;
}

void SimDos::AddDirectory(std::string_view path) { AddDirectoryKey(SetUpPath(path, 3)); }

// Enters every directory on the way down: C:\BBS\DATA adds C:\BBS and then C:\BBS\DATA. A bare C:
// has no components and adds only the drive.
void SimDos::AddDirectoryKey(std::string_view key) {
  DosPath parsed;
  parsed.drive = platform::shared::UpperDosChar(key.empty() ? '\0' : key[0]);
  AddDrive(parsed.drive);
  std::string_view rest = key.substr(std::min<std::size_t>(3, key.size()));
  while (!rest.empty()) {
    std::size_t end = rest.find('\\');
    parsed.components.emplace_back(rest.substr(0, end));
    directories.insert(KeyOf(parsed, parsed.components.size()));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

void SimDos::AddFile(std::string_view path, std::string_view bytes, bool readOnly) {
  std::string key = SetUpPath(path, 3);
  // Everything before the last backslash is the parent. For C:\DOOR.SYS that is C:, so no
  // directory is entered.
  std::size_t cut = key.rfind('\\');
  AddDirectoryKey(std::string_view(key).substr(0, cut));
  // Upper-cased to match the keys that Locate builds. Adding the same path again replaces the
  // file's bytes and its read-only mark.
  files[platform::shared::UpperDosName(key)] = SimFile{std::string(bytes), readOnly};
}

// Neither upper-cases the directory nor creates it; AddDirectory has to do that before files below
// it can be located.
void SimDos::SetCurrentDirectory(char drive, std::string_view directory) {
  AddDrive(drive);
  currentDirectories[drive] = SetUpPath(directory, 0);
}

void SimDos::SetStandardInputRedirected(std::string_view bytes) {
  inputRedirected = true;
  standardInput = std::string(bytes);
  standardInputPosition = 0;
}

const Fault& SimDos::AddFault(const Fault& fault) {
  faults.push_back(fault);
  return faults.back();
}

// Returns a copy. A missing file gives nullopt, an empty one an empty string.
std::optional<std::string> SimDos::FileBytes(std::string_view path) const {
  auto it = files.find(platform::shared::UpperDosName(path));
  if (it == files.end()) return std::nullopt;
  return it->second.bytes;
}

bool SimDos::Exists(std::string_view path) const {
  std::string key = platform::shared::UpperDosName(path);
  return files.count(key) != 0 || directories.count(key) != 0;
}

std::vector<Call> SimDos::CallsOf(Op op) const {
  std::vector<Call> matching;
  for (const Call& call : calls) {
    if (call.op == op) matching.push_back(call);
  }
  return matching;
}

// Returns the first due fault, or null when none is due. The loop runs on after finding one,
// because every matching fault must count this call. With `nth` 2, the first match passes and the
// second fires; the third fires only if the fault is persistent.
const Fault* SimDos::Inject(Op op, std::string_view path) {
  const Fault* first = nullptr;
  for (Fault& fault : faults) {
    if (fault.op != op) continue;
    if (!fault.path.empty() && !platform::shared::SameDosName(fault.path, path)) continue;
    ++fault.seen;
    if (fault.seen == fault.nth || (fault.persistent && fault.seen > fault.nth)) {
      ++fault.fired;
      if (first == nullptr) first = &fault;
    }
  }
  return first;
}

// The returned reference points into a vector and lasts only until the next call is logged, so a
// method must not log anything else while it holds one.
Call& SimDos::Log(Op op, std::string_view path, std::size_t size) {
  // The size plus one is the number this call would get. With the end set before call 3, two calls
  // are logged and the third throws here, leaving no entry.
  if (outsideEndBefore && calls.size() + 1 == *outsideEndBefore) {
    if (!terminationDeferred) EndFromOutside();
    // Reached only while termination is deferred, since EndFromOutside throws. AllowTermination
    // then carries out the end.
    outsideEndPending = true;
  }
  calls.push_back(Call{op, std::string(path), size, 0, false});
  return calls.back();
}

Status SimDos::Refuse(Call& call, Refusal refusal, std::string_view context) {
  call.refused = true;
  return Status::Refused(refusal, context);
}

std::string SimDos::PathOf(Handle handle) const {
  if (handle == platform::kStandardInput) return std::string(kStdinName);
  if (handle == platform::kStandardOutput) return std::string(kStdoutName);
  auto it = open.find(handle);
  return it == open.end() ? std::string("<handle ") + std::to_string(handle) + ">" : it->second.key;
}

// The standard handles have no entry in `open`, so a method that accepts them must test for them
// before coming here; otherwise they are reported as not open.
SimDos::OpenHandle* SimDos::Find(Handle handle, Op op) {
  auto it = open.find(handle);
  if (it != open.end()) return &it->second;
  violations.push_back(std::string(OpName(op)) + " on handle " + std::to_string(handle) +
                       ", which is not open");
  return nullptr;
}

Handle SimDos::Allocate(OpenHandle handle, Op op) {
  // A second open file or device is a breach, but it still gets its handle.
  if (!open.empty()) {
    violations.push_back(std::string(OpName(op)) + " of " + handle.key + " while " +
                         open.begin()->second.key + " is still open");
  }
  Handle number = nextHandle++;
  open.emplace(number, std::move(handle));
  return number;
}

Status SimDos::Locate(std::string_view path, std::string_view context, DosPath* parsed,
                      std::string* key) {
  Status status = platform::shared::ParseDosPath(path, *this, context, parsed);
  if (!status.ok()) return status;
  if (drives.count(parsed->drive) == 0) {
    return Status::Refused(Refusal::kInvalidDrive, context);
  }
  // Checks the parents only: for C:\BBS\DATA\LOG it looks up C:\BBS and C:\BBS\DATA. Whether the
  // last component exists is for OpenOrCreate to decide.
  for (std::size_t i = 1; i < parsed->components.size(); ++i) {
    if (directories.count(KeyOf(*parsed, i)) == 0) {
      return Status::Refused(Refusal::kPathNotFound, context);
    }
  }
  *key = KeyOf(*parsed, parsed->components.size());
  return Status::Ok();
}

Status SimDos::Open(std::string_view path, Access access, Handle* handle) {
  return OpenOrCreate(Op::kOpen, path, access, handle);
}

Status SimDos::Create(std::string_view path, Handle* handle) {
  return OpenOrCreate(Op::kCreate, path, Access::kWrite, handle);
}

Status SimDos::OpenOrCreate(Op op, std::string_view path, Access access, Handle* handle) {
  std::string context = std::string(OpName(op)) + " " + std::string(path);
  DosPath parsed;
  std::string key;
  // Located first: a relative path asks for the current directory, which
  // logs a call of its own.
  Status status = Locate(path, context, &parsed, &key);
  // A path that could not be located is logged as given, and a fault is matched against that same
  // text.
  Call& call = Log(op, status.ok() ? std::string_view(key) : path);
  // Asked before the result of Locate is used, so a due fault decides the refusal even for a path
  // that is wrong anyway.
  if (const Fault* fault = Inject(op, call.path)) {
    return Refuse(call, fault->refusal.value_or(Refusal::kAccessDenied), context);
  }
  if (!status.ok()) {
    call.refused = true;
    return status;
  }
  if (parsed.device == DosDevice::kOther) {
    return Refuse(call, Refusal::kDeviceUnavailable, context);
  }
  // A created file is open for reading and writing; a device as asked.
  OpenHandle opened;
  opened.key = key;
  bool created = op == Op::kCreate && parsed.device == DosDevice::kNone;
  opened.readable = created || access == Access::kRead;
  opened.writable = created || access == Access::kWrite;
  opened.device = parsed.device;
  if (parsed.device != DosDevice::kNone) {
    *handle = Allocate(std::move(opened), op);
    return Status::Ok();
  }
  // No components means the root, which is not in `directories` and needs its own test.
  if (parsed.components.empty() || directories.count(key) != 0) {
    return Refuse(call, Refusal::kAccessDenied, context);
  }
  auto file = files.find(key);
  if (op == Op::kOpen && file == files.end()) {
    return Refuse(call, Refusal::kFileNotFound, context);
  }
  if (file != files.end() && access == Access::kWrite && file->second.readOnly) {
    return Refuse(call, Refusal::kAccessDenied, context);
  }
  if (opened.writable) {
    // Held by a handle open for writing: nothing else runs that could
    // let it go, so the wait would find it still held.
    for (const auto& [number, other] : open) {
      if (other.key == key && other.writable) return Refuse(call, Refusal::kAccessDenied, context);
    }
  }
  // Comes after every refusal, so a refused create leaves the old bytes alone. The subscript also
  // makes the entry of a new file.
  if (op == Op::kCreate) files[key].bytes.clear();
  *handle = Allocate(std::move(opened), op);
  return Status::Ok();
}

Status SimDos::Close(Handle handle) {
  // The name is copied now because the entry is gone by the time the fault and the refusal need
  // it.
  std::string path = PathOf(handle);
  Call& call = Log(Op::kClose, path);
  std::string context = "close " + path;
  OpenHandle* entry = Find(handle, Op::kClose);
  if (entry == nullptr) return Refuse(call, Refusal::kInvalidHandle, context);
  // As DOS does, the handle is released even when the close is refused.
  open.erase(handle);
  if (const Fault* fault = Inject(Op::kClose, path)) {
    return Refuse(call, fault->refusal.value_or(Refusal::kWriteFault), context);
  }
  return Status::Ok();
}

Status SimDos::Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) {
  std::string path = PathOf(handle);
  Call& call = Log(Op::kRead, path, into.size());
  std::string context = "read " + path;
  *got = 0;
  OpenHandle* entry = nullptr;
  // Standard input has no entry; below, a null `entry` stands for it.
  if (handle != platform::kStandardInput) {
    entry = Find(handle, Op::kRead);
    if (entry == nullptr) return Refuse(call, Refusal::kInvalidHandle, context);
    if (!entry->readable) return Refuse(call, Refusal::kAccessDenied, context);
  }
  // The program reads a handle no more once a read found its end or was
  // refused.
  ReadEnd& readEnd = entry == nullptr ? standardInputEnd : entry->readEnd;
  // The breach is recorded and the read still carried out.
  if (!readEnd.empty()) violations.push_back("read of " + path + " after a read that " + readEnd);
  if (const Fault* fault = Inject(Op::kRead, path)) {
    readEnd = "was refused";
    return Refuse(call, fault->refusal.value_or(Refusal::kReadFault), context);
  }
  // A console handle keeps this source and shares both bytes and position with standard input. The
  // null device has no source and so is at its end at once; a file reads from its own position.
  const std::string* source = &standardInput;
  std::uint64_t stdinPosition = standardInputPosition;
  std::uint64_t* position = &stdinPosition;
  if (entry != nullptr && entry->device == DosDevice::kNul) {
    source = nullptr;
  } else if (entry != nullptr && entry->device == DosDevice::kNone) {
    source = &files[entry->key].bytes;
    position = &entry->position;
  }
  std::size_t count = 0;
  if (source != nullptr) {
    // A position sought past the end leaves 0 rather than wrapping round. At position 8 of 10
    // bytes, a read of 4 gets 2.
    std::size_t available = *position < source->size() ? source->size() - *position : 0;
    count = std::min(available, into.size());
    if (count != 0) std::memcpy(into.data(), source->data() + *position, count);
    *position += count;
  }
  // Unchanged when the read was of a file or the null device.
  standardInputPosition = stdinPosition;
  // A short read does not mark the end, only one that gets nothing, and a read asking for no bytes
  // proves nothing.
  if (count == 0 && !into.empty()) readEnd = "found the end";
  *got = count;
  call.result = count;
  return Status::Ok();
}

Status SimDos::Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) {
  std::string path = PathOf(handle);
  Call& call = Log(Op::kWrite, path, bytes.size());
  std::string context = "write " + path;
  *taken = 0;
  OpenHandle* entry = nullptr;
  if (handle != platform::kStandardOutput) {
    entry = Find(handle, Op::kWrite);
    if (entry == nullptr) return Refuse(call, Refusal::kInvalidHandle, context);
    if (!entry->writable) return Refuse(call, Refusal::kAccessDenied, context);
  }
  std::size_t accepted = bytes.size();
  // A fault with a refusal takes no bytes. One without shortens the write and still reports
  // success: of 512 bytes with `bytesTaken` 100, 100 are taken.
  if (const Fault* fault = Inject(Op::kWrite, path)) {
    if (fault->refusal) return Refuse(call, *fault->refusal, context);
    accepted = std::min(accepted, fault->bytesTaken);
  }
  const char* data = reinterpret_cast<const char*>(bytes.data());
  // Console handles and standard output gather in one string. The null device matches neither
  // branch: its bytes are dropped but reported as taken.
  if (entry == nullptr || entry->device == DosDevice::kConsole) {
    standardOutput.append(data, accepted);
  } else if (entry->device == DosDevice::kNone) {
    std::string& file = files[entry->key].bytes;
    // Tests what was asked, not what was accepted, so a full disk that takes 0 bytes does not cut
    // the file.
    if (bytes.empty()) {
      file.resize(entry->position);  // a write of nothing cuts the file here
    } else {
      // Fills the gap with zero bytes when a seek went past the end; replace would throw on a
      // position beyond the size.
      if (file.size() < entry->position) file.resize(entry->position);
      // Overwrites what is there and appends the rest: 5 bytes at position 8 of a 10-byte file
      // replace 2 and leave 13.
      file.replace(entry->position, std::min<std::size_t>(accepted, file.size() - entry->position),
                   data, accepted);
      entry->position += accepted;
    }
  }
  *taken = accepted;
  call.result = accepted;
  return Status::Ok();
}

Status SimDos::Seek(Handle handle, std::int64_t offset, platform::SeekOrigin origin,
                    std::uint64_t* position) {
  std::string path = PathOf(handle);
  Call& call = Log(Op::kSeek, path);
  std::string context = "seek " + path;
  OpenHandle* entry = Find(handle, Op::kSeek);
  if (entry == nullptr) return Refuse(call, Refusal::kInvalidHandle, context);
  if (const Fault* fault = Inject(Op::kSeek, path)) {
    return Refuse(call, fault->refusal.value_or(Refusal::kGeneralFailure), context);
  }
  std::int64_t base = 0;
  if (origin == platform::SeekOrigin::kCurrent) base = static_cast<std::int64_t>(entry->position);
  // A device has no size, so its end counts as 0.
  if (origin == platform::SeekOrigin::kEnd && entry->device == DosDevice::kNone) {
    base = static_cast<std::int64_t>(files[entry->key].bytes.size());
  }
  // Only a target before the start is refused, and the position then stays. In a 10-byte file, -12
  // from the end gives -2 and is refused; 5 past the end gives 15 and is allowed.
  if (base + offset < 0) return Refuse(call, Refusal::kGeneralFailure, context);
  entry->position = static_cast<std::uint64_t>(base + offset);
  *position = entry->position;
  return Status::Ok();
}

Status SimDos::GetDeviceInfo(Handle handle, platform::DeviceInfo* info) {
  std::string path = PathOf(handle);
  Call& call = Log(Op::kDeviceInfo, path);
  std::string context = "device info " + path;
  OpenHandle* entry = nullptr;
  if (!IsStandard(handle)) {
    entry = Find(handle, Op::kDeviceInfo);
    if (entry == nullptr) return Refuse(call, Refusal::kInvalidHandle, context);
  }
  if (const Fault* fault = Inject(Op::kDeviceInfo, path)) {
    return Refuse(call, fault->refusal.value_or(Refusal::kInvalidHandle), context);
  }
  // Redirected standard input or output answers false throughout, just as a file does. Among
  // opened handles the first flag holds for any device, the other two only for the console.
  if (handle == platform::kStandardInput) {
    *info = {!inputRedirected, !inputRedirected, false};
  } else if (handle == platform::kStandardOutput) {
    *info = {!outputRedirected, false, !outputRedirected};
  } else {
    bool console = entry->device == DosDevice::kConsole;
    *info = {entry->device != DosDevice::kNone, console, console};
  }
  return Status::Ok();
}

Status SimDos::SetRawMode(Handle handle) {
  std::string path = PathOf(handle);
  Call& call = Log(Op::kRawMode, path);
  std::string context = "raw mode " + path;
  OpenHandle* entry = Find(handle, Op::kRawMode);
  if (entry == nullptr) return Refuse(call, Refusal::kInvalidHandle, context);
  if (const Fault* fault = Inject(Op::kRawMode, path)) {
    return Refuse(call, fault->refusal.value_or(Refusal::kInvalidHandle), context);
  }
  // A file has no raw mode. The fault was asked first, so it counts this call too.
  if (entry->device == DosDevice::kNone) return Refuse(call, Refusal::kInvalidHandle, context);
  entry->raw = true;
  return Status::Ok();
}

// The log and the faults know this call by the drive alone, as in C:, not by the directory.
Status SimDos::CurrentDirectory(char drive, std::string* directory) {
  std::string name{drive, ':'};
  Call& call = Log(Op::kCurrentDirectory, name);
  std::string context = "current directory of " + name;
  if (const Fault* fault = Inject(Op::kCurrentDirectory, name)) {
    return Refuse(call, fault->refusal.value_or(Refusal::kDriveNotReady), context);
  }
  if (drives.count(drive) == 0) return Refuse(call, Refusal::kInvalidDrive, context);
  *directory = currentDirectories[drive];
  return Status::Ok();
}

// Not logged, so no fault can aim at it and it does not move the call number that
// EndFromOutsideBefore waits for. On the console only bells are counted; other bytes leave no
// trace.
void SimDos::DirectConsoleOutput(std::uint8_t byte) {
  if (outputRedirected) {
    standardOutput.push_back(static_cast<char>(byte));
  } else if (byte == 0x07) {
    ++consoleBells;
  }
}

// A flag, not a depth: after two calls a single AllowTermination lifts the deferral.
void SimDos::DeferTermination() {
  if (terminationDeferred) violations.push_back("termination deferred twice");
  terminationDeferred = true;
}

void SimDos::AllowTermination() {
  if (!terminationDeferred) violations.push_back("termination allowed but not deferred");
  terminationDeferred = false;
  // May throw instead of returning, when an end fell due while termination was deferred. The flag
  // is already cleared by then.
  if (outsideEndPending) EndFromOutside();
}

// Nothing is allocated or subtracted from a total; the answer is yes unless a fault is due,
// whatever refusal that fault carries.
bool SimDos::HasRoomFor(std::size_t bytes) {
  Call& call = Log(Op::kMemory, kMemoryName, bytes);
  if (Inject(Op::kMemory, kMemoryName) != nullptr) {
    call.refused = true;
    return false;
  }
  call.result = bytes;
  return true;
}

void SimDos::ExhaustMemory() {
  // EndAtOnce throws, so a null handler is never called. `exhaustionHandled` is set before the
  // handler runs, so memory running out again inside it ends the program here instead of
  // recursing.
  if (exhaustionHandler == nullptr || exhaustionHandled) EndAtOnce();
  exhaustionHandled = true;
  exhaustionHandler->MemoryExhausted();
  std::abort();  // MemoryExhausted never returns
}

void SimDos::EndFromOutside() {
  endedFromOutside = true;
  EndAtOnce();
}

// Skips the checks that Exit makes, so files left open by such an end are not recorded as
// violations.
void SimDos::EndAtOnce() {
  exitStatus = 1;
  throw ProgramEnded{1};
}

// Records all breaches before throwing. The handles stay in `open`, so OpenFileCount still shows
// them afterwards.
void SimDos::Exit(int status) {
  if (terminationDeferred) violations.push_back("the program ended with termination deferred");
  for (const auto& [handle, entry] : open) {
    violations.push_back("the program ended with " + entry.key + " still open");
  }
  exitStatus = status;
  throw ProgramEnded{status};
}

}  // namespace doorhop::platform::sim
