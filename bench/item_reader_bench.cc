// The item reader's throughput on a large file of items, read through the
// Linux host in 512-byte blocks and by its line rule, against a bare loop
// of the same 512-byte reads over the same file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "failure_catcher.h"
#include "platform/host/files/host_dos.h"
#include "platform/shared/allocator_memory.h"
#include "platform/sim/sim_display.h"
#include "platform/sim/sim_keyboard.h"
#include "scratch_dir.h"
#include "textio/item_reader.h"
#include "texts.h"

namespace doorhop {
namespace {

constexpr const char* kPath = "C:\\ITEMS.TXT";

// About 8 MB of what the program reads: door files of the usual 52 lines
// and configuration lines of a name, a comma and a number, now and then
// with a quoted name and blanks.
struct ItemFile {
  ItemFile() {
    std::string bytes;
    for (int i = 0; bytes.size() < 8 * 1024 * 1024; ++i) {
      bytes += test::DoorSys("COM1:", "38400", "38400", "CALLER " + std::to_string(i));
      for (int pair = 0; pair < 10; ++pair) {
        bytes += pair == 0 ? "\"LAST, FIRST\" , " : "ANN CALLER " + std::to_string(pair) + ",";
        bytes += std::to_string(i % 500) + "\r\n";
      }
    }
    size = bytes.size();
    scratch.WriteFile("ITEMS.TXT", bytes);
    platform::host::files::HostSettings settings;
    settings.drives['C'] = scratch.path();
    dos = platform::host::files::NewHostDos(settings);
  }
  test::ScratchDir scratch;
  std::size_t size = 0;
  std::unique_ptr<platform::Dos> dos;
};

ItemFile& File() {
  static ItemFile* file = new ItemFile();
  return *file;
}

void BareBlockReads(benchmark::State& state) {
  ItemFile& file = File();
  for (auto _ : state) {
    platform::Handle handle;
    if (!file.dos->Open(kPath, platform::Access::kRead, &handle).ok()) state.SkipWithError("open");
    std::uint8_t block[512];
    std::size_t got = 0;
    do {
      file.dos->Read(handle, block, &got);
      benchmark::DoNotOptimize(block);
    } while (got > 0);
    file.dos->Close(handle);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(BareBlockReads)->Unit(benchmark::kMillisecond);

void ItemReaderAllItems(benchmark::State& state) {
  ItemFile& file = File();
  platform::sim::SimDisplay display;
  platform::sim::SimKeyboard keyboard;
  platform::shared::AllocatorMemory memory(nullptr);
  textio::Program program(
      platform::Platform{*file.dos, display, keyboard, memory, platform::LineEnds::kCrOrLf});
  test::FailureCatcher catcher;
  program.SetFailureSink(&catcher);
  std::size_t items = 0;
  // One text for every item, as the program's records are read into.
  std::string item;
  for (auto _ : state) {
    textio::ItemReader reader(program);
    reader.Open(kPath);
    while (!reader.AtEnd()) {
      reader.ReadItem(item);
      benchmark::DoNotOptimize(item);
      ++items;
    }
    reader.Close();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
  state.counters["items"] = static_cast<double>(items) / static_cast<double>(state.iterations());
}
BENCHMARK(ItemReaderAllItems)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace doorhop

BENCHMARK_MAIN();
