// The simulated machine's operating system: drives of in-memory files,
// standard input and output that a test sets up as the console or as
// redirected, the memory it hands out, a log of every call, fault
// injection, and checks of the rules the program must keep with its files.
#ifndef DOORHOP_PLATFORM_SIM_SIM_DOS_H_
#define DOORHOP_PLATFORM_SIM_SIM_DOS_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/shared/dos_path.h"

namespace doorhop::platform::sim {

using platform::Handle;
using platform::Refusal;
using platform::Status;

/// Thrown by Exit, so that a test sees the end of the program without the
/// test process ending. Only test drivers catch it.
struct ProgramEnded {
  int status;
};

/// The calls that the log records and that faults can aim at.
enum class Op : std::uint8_t {
  kOpen,
  kCreate,
  kClose,
  kRead,
  kWrite,
  kSeek,
  kDeviceInfo,
  kRawMode,
  kCurrentDirectory,
  kMemory,
};
std::string_view OpName(Op op);

/// One call as the log records it. `path` is the file's key (for instance
/// "C:\WWIV\WWIV.BAT"), "<stdin>" or "<stdout>" for the standard handles,
/// "<memory>" for a request for memory, or the path as given when an open
/// found no file.
struct Call {
  Op op;
  std::string path;
  std::size_t size = 0;    // bytes asked for (read, write, memory)
  std::size_t result = 0;  // bytes got or taken
  bool refused = false;
};

/// A fault to inject: the `nth` call of `op` (counting only calls on `path`
/// when it is set) fails; with `persistent`, every later one too. Every
/// fault counts every call that matches it, also one that another fault
/// fails; when several are due on one call, they all fire and the first
/// added decides the refusal.
struct Fault {
  Op op = Op::kOpen;
  int nth = 1;
  bool persistent = false;
  /// The refusal to report. Without one, a write is short: the disk takes
  /// `bytesTaken` bytes and reports that count, as a full disk does; every
  /// other call is refused as its kind is most often refused: open and
  /// create kAccessDenied, close kWriteFault, read kReadFault, seek
  /// kGeneralFailure, device information and raw mode kInvalidHandle, the
  /// current directory kDriveNotReady. A request for memory is refused
  /// whatever the refusal says; `persistent` makes the memory run out for
  /// good from the nth request on.
  std::optional<Refusal> refusal;
  std::size_t bytesTaken = 0;
  std::string path;
  int seen = 0;   // matching calls so far
  int fired = 0;  // faults injected so far
};

/// The name that memory requests have in the log.
inline constexpr std::string_view kMemoryName = "<memory>";

/// Hands out memory as DOS does, as one of its calls: every request is in
/// the log, and faults aim at it as at any other call (Op::kMemory).
///
/// Handles are numbered on from 5 and no number comes twice, stricter than
/// platform/dos.h asks: a call on a closed handle never reaches a file
/// opened after it, and is reported.
class SimDos final : public platform::Dos, public platform::Memory {
 public:
  SimDos();

  // Setting up the machine. Paths are full DOS paths ("C:\BBS\DOOR.SYS");
  // parent directories and drives are made as needed.
  void AddDrive(char drive);
  void AddDirectory(std::string_view path);
  void AddFile(std::string_view path, std::string_view bytes, bool readOnly = false);
  void SetCurrentDrive(char drive) { currentDrive = drive; }
  /// `directory` without drive and leading backslash ("" is the root).
  void SetCurrentDirectory(char drive, std::string_view directory);

  /// Standard input: the console (keys come from the keyboard), or
  /// redirected from these bytes.
  void SetStandardInputConsole() { inputRedirected = false; }
  void SetStandardInputRedirected(std::string_view bytes);
  /// Standard output: the console, or redirected to a file whose bytes
  /// StandardOutput() returns.
  void SetStandardOutputRedirected(bool redirected) { outputRedirected = redirected; }

  /// The fault as the machine keeps it, `seen` and `fired` counting on;
  /// the reference stays valid for the machine's life.
  const Fault& AddFault(const Fault& fault);

  /// A termination from outside (a hang-up, on a host) just before call
  /// number `call` of the log, counted from 1, or at AllowTermination when
  /// termination is deferred then. The program ends with status 1 at once,
  /// its files left open as they are, as a signal leaves them.
  void EndFromOutsideBefore(std::size_t call) { outsideEndBefore = call; }
  bool EndedFromOutside() const { return endedFromOutside; }
  bool TerminationDeferred() const { return terminationDeferred; }

  /// The memory runs out under an allocation that did not ask for it
  /// first, as a host's allocator can find it: the exhaustion handler runs;
  /// with none set, or while it runs, the program ends at once with status
  /// 1, its files left open and as they are.
  [[noreturn]] void ExhaustMemory();

  // What happened.
  std::optional<std::string> FileBytes(std::string_view path) const;
  bool Exists(std::string_view path) const;
  const std::string& StandardOutput() const { return standardOutput; }
  /// Bells that reached the console (standard output not redirected).
  int ConsoleBells() const { return consoleBells; }
  const std::vector<Call>& Calls() const { return calls; }
  std::vector<Call> CallsOf(Op op) const;
  /// Every breach of the rules the program keeps with its files (and a
  /// set-up path whose components are no DOS names): a second
  /// file opened while one is open, a call on a handle that is not open, a
  /// read after a read of the same handle found the end or was refused,
  /// files still open at the end; and of the rules for deferring
  /// termination: DeferTermination and AllowTermination out of turn, an end
  /// while it is deferred.
  const std::vector<std::string>& Violations() const { return violations; }
  int OpenFileCount() const { return static_cast<int>(open.size()); }
  std::optional<int> ExitStatus() const { return exitStatus; }

  // platform::Dos
  Status Open(std::string_view path, platform::Access access, Handle* handle) override;
  Status Create(std::string_view path, Handle* handle) override;
  Status Close(Handle handle) override;
  Status Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) override;
  Status Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) override;
  Status Seek(Handle handle, std::int64_t offset, platform::SeekOrigin origin,
              std::uint64_t* position) override;
  Status GetDeviceInfo(Handle handle, platform::DeviceInfo* info) override;
  Status SetRawMode(Handle handle) override;
  char CurrentDrive() override { return currentDrive; }
  Status CurrentDirectory(char drive, std::string* directory) override;
  void DirectConsoleOutput(std::uint8_t byte) override;
  bool BreakChecking() override { return breakChecking; }
  void SetBreakChecking(bool on) override { breakChecking = on; }
  void DeferTermination() override;
  void AllowTermination() override;
  [[noreturn]] void Exit(int status) override;

  // platform::Memory
  bool HasRoomFor(std::size_t bytes) override;
  void SetExhaustionHandler(platform::ExhaustionHandler* handler) override {
    exhaustionHandler = handler;
  }

  bool breakChecking = true;

 private:
  struct SimFile {
    std::string bytes;
    bool readOnly = false;
  };
  // Why reading a handle is over: "" while it is not.
  using ReadEnd = std::string;
  struct OpenHandle {
    std::string key;  // the file's key, or the device's name
    bool readable = false;
    bool writable = false;
    platform::shared::DosDevice device = platform::shared::DosDevice::kNone;
    std::uint64_t position = 0;
    bool raw = false;
    ReadEnd readEnd;
  };

  static std::string KeyOf(const platform::shared::DosPath& path, std::size_t count);
  std::string SetUpPath(std::string_view path, std::size_t skip);
  // A set-up path already checked and made a key of.
  void AddDirectoryKey(std::string_view key);
  Status OpenOrCreate(Op op, std::string_view path, platform::Access access, Handle* handle);
  Status Locate(std::string_view path, std::string_view context, platform::shared::DosPath* parsed,
                std::string* key);
  const Fault* Inject(Op op, std::string_view path);
  Call& Log(Op op, std::string_view path, std::size_t size = 0);
  Status Refuse(Call& call, Refusal refusal, std::string_view context);
  OpenHandle* Find(Handle handle, Op op);
  // Standard input and output are open from the start and never closed.
  bool IsStandard(Handle handle) const {
    return handle == platform::kStandardInput || handle == platform::kStandardOutput;
  }
  Handle Allocate(OpenHandle handle, Op op);
  std::string PathOf(Handle handle) const;
  [[noreturn]] void EndFromOutside();
  // Ends the program with status 1 as a signal would, files left open.
  [[noreturn]] void EndAtOnce();

  std::set<char> drives;
  std::set<std::string> directories;  // keys of directories below the roots
  std::map<std::string, SimFile> files;
  std::map<char, std::string> currentDirectories;
  char currentDrive = 'C';

  bool inputRedirected = true;
  std::string standardInput;
  std::size_t standardInputPosition = 0;
  ReadEnd standardInputEnd;
  bool outputRedirected = true;
  std::string standardOutput;
  int consoleBells = 0;

  std::map<Handle, OpenHandle> open;
  Handle nextHandle = 5;
  std::vector<Call> calls;
  std::deque<Fault> faults;  // a deque: references to its faults stay valid
  std::vector<std::string> violations;
  std::optional<int> exitStatus;
  bool terminationDeferred = false;
  std::optional<std::size_t> outsideEndBefore;
  bool outsideEndPending = false;
  bool endedFromOutside = false;
  platform::ExhaustionHandler* exhaustionHandler = nullptr;
  bool exhaustionHandled = false;
};

}  // namespace doorhop::platform::sim

#endif  // DOORHOP_PLATFORM_SIM_SIM_DOS_H_
