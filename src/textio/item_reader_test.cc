#include "textio/item_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure_catcher.h"

namespace doorhop::textio {
namespace {

using platform::LineEnds;
using platform::sim::Op;
using test::Failed;
using test::ProgramOnSim;

constexpr const char* kPath = "C:\\T.TXT";
constexpr LineEnds kBothRules[] = {LineEnds::kCr, LineEnds::kCrOrLf};

std::string RuleName(LineEnds lineEnds) {
  return lineEnds == LineEnds::kCr ? "CR rule" : "CR-or-LF rule";
}

using Results = std::vector<std::string>;

// Reads `content` under `lineEnds` by a script of steps: 'R' reads an
// item, 'P' reads one and tells how it lay in the file, 'A' asks AtEnd.
// Returns what each step gave: the item in brackets, for 'P' followed by
// " whole" for a whole line and " as written"; "end" or "more" for AtEnd;
// "FAIL" where a step failed (the script stops there).
Results ReadScript(std::string_view content, std::string_view script,
                   LineEnds lineEnds = LineEnds::kCr) {
  ProgramOnSim sim(lineEnds);
  sim.machine.dos.AddFile(kPath, content);
  ItemReader reader(*sim.program);
  reader.Open(kPath);
  Results results;
  try {
    for (char step : script) {
      if (step == 'A') {
        results.push_back(reader.AtEnd() ? "end" : "more");
        continue;
      }
      std::string item = "[" + reader.ReadItem() + "]";
      if (step == 'P') {
        if (reader.placement().wholeLine) item += " whole";
        if (reader.placement().asWritten) item += " as written";
      }
      results.push_back(item);
    }
  } catch (const Failed&) {
    results.push_back("FAIL");
  }
  reader.Close();
  return results;
}

struct SyntaxCase {
  const char* name;
  std::string content;
  const char* script;
  Results expected;
};

// None of these holds an LF outside quotes: both rules read them alike.
const SyntaxCase kSyntaxCases[] = {
    {"empty file", "", "AR", {"end", "FAIL"}},
    {"Ctrl-Z first",
     "\x1a"
     "abc\r\n",
     "AR",
     {"end", "FAIL"}},
    {"CR LF lines", "ab\r\ncd\r\n", "RRA", {"[ab]", "[cd]", "end"}},
    {"last line without line end", "ab\r\ncd", "RRA", {"[ab]", "[cd]", "end"}},
    {"one more empty line", "ab\r\n\r\n", "RARR", {"[ab]", "more", "[]", "FAIL"}},
    {"only spaces after the last line", "ab\r\n   ", "RAR", {"[ab]", "more", "FAIL"}},
    {"Ctrl-Z after the last line end", "ab\r\n\x1a", "RA", {"[ab]", "end"}},
    {"a comma splits a line", "ab,cd\r\nef\r\n", "RRR", {"[ab]", "[cd]", "[ef]"}},
    {"a line end separates like a comma", "ab\r\ncd", "RR", {"[ab]", "[cd]"}},
    {"two commas give an empty item", "a,,b", "RRR", {"[a]", "[]", "[b]"}},
    {"a comma at the end of a line", "a,\r\nb", "RRR", {"[a]", "[]", "[b]"}},
    {"an empty line", "\r\nb", "RR", {"[]", "[b]"}},
    {"a line of spaces", "   \r\nb", "RR", {"[]", "[b]"}},
    {"spaces and tabs in front, spaces behind", " \t a b \r\n", "R", {"[a b]"}},
    {"a tab behind stays", "ab\t \r\n", "R", {"[ab\t]"}},
    {"quoted with comma and spaces", "\" a, b \",c", "RR", {"[ a, b ]", "[c]"}},
    {"quoted over a line end", "\"a\r\nb\"\r\nc", "RR", {"[a\r\nb]", "[c]"}},
    {"text after the closing quote is the next item",
     "\"ab\"  cd,e",
     "RRR",
     {"[ab]", "[cd]", "[e]"}},
    {"quote closed, then CR LF", "\"ab\"  \r\ncd", "RR", {"[ab]", "[cd]"}},
    {"a quote never closed takes the rest", "\"ab\r\ncd,ef", "RA", {"[ab\r\ncd,ef]", "end"}},
    {"a quote inside an unquoted item stays", "ab\"cd\",e", "RR", {"[ab\"cd\"]", "[e]"}},
    {"tab then quote: a comma still ends it", "\t\"ab,cd\"", "RR", {"[ab]", "[cd\"]"}},
    {"tab then quote, closed", "\t\"a b\" x\r\n", "R", {"[a b]"}},
    {"CR alone ends a line", "ab\rcd\r", "RRA", {"[ab]", "[cd]", "end"}},
    {"Ctrl-Z in the middle ends the data",
     "ab\r\ncd\x1a"
     "ef\r\ngh",
     "RRAR",
     {"[ab]", "[cd]", "end", "FAIL"}},
    {"NUL bytes are removed", std::string("a\0b\r\n\"c\0d\"", 11), "RR", {"[ab]", "[cd]"}},
    {"bytes 80h to FFh unchanged", "\x80\xe9\xff\r\n", "R", {"[\x80\xe9\xff]"}},
};

TEST(ItemReader, ReadsItemsByTheFileSyntaxUnderBothRules) {
  for (LineEnds lineEnds : kBothRules) {
    for (const SyntaxCase& c : kSyntaxCases) {
      SCOPED_TRACE(std::string(c.name) + ", " + RuleName(lineEnds));
      EXPECT_EQ(ReadScript(c.content, c.script, lineEnds), c.expected);
    }
  }
}

struct LineEndCase {
  const char* name;
  std::string content;
  const char* script;
  Results underCr;
  Results underCrOrLf;
};

// Under the CR rule an LF alone is dropped, and a CR right after LFs with
// them; under the CR-or-LF rule CR, LF, CR LF and LF CR each end a line.
// Inside quotes both gather CR and LF.
const LineEndCase kLineEndCases[] = {
    {"CR LF",
     "ab\r\ncd\r\n",
     "PPA",
     {"[ab] whole as written", "[cd] whole as written", "end"},
     {"[ab] whole as written", "[cd] whole as written", "end"}},
    {"CR alone",
     "ab\rcd\r",
     "PPA",
     {"[ab] whole as written", "[cd] whole as written", "end"},
     {"[ab] whole as written", "[cd] whole as written", "end"}},
    {"LF alone",
     "ab\ncd\nef,g",
     "PPA",
     {"[abcdef]", "[g] as written", "end"},
     {"[ab] whole as written", "[cd] whole as written", "more"}},
    {"LF CR",
     "ab\n\rcd\n\ref",
     "PPPA",
     {"[abcdef]", "FAIL"},
     {"[ab] whole as written", "[cd] whole as written", "[ef] whole as written", "end"}},
    {"LF LF: an empty line, or none",
     "ab\n\ncd\n",
     "PPPA",
     {"[abcd]", "FAIL"},
     {"[ab] whole as written", "[] whole as written", "[cd] whole as written", "end"}},
    {"CR CR: an empty line",
     "ab\r\rcd",
     "PPP",
     {"[ab] whole as written", "[] whole as written", "[cd] whole as written"},
     {"[ab] whole as written", "[] whole as written", "[cd] whole as written"}},
    {"CR LF CR: CR LF first, then CR alone, a line end of another form",
     "ab\r\n\rcd",
     "PPP",
     {"[ab] whole as written", "[] as written", "[cd] as written"},
     {"[ab] whole as written", "[] as written", "[cd] as written"}},
    {"a lone LF between CR LF lines",
     "ab\r\n\ncd\r\n",
     "PPA",
     {"[ab] whole as written", "[cd]", "end"},
     {"[ab] whole as written", "[] as written", "more"}},
    {"a lone LF inside a CR LF line: neither side is a whole line",
     "ab\r\ncd\nef\r\ngh\r\n",
     "PPPPA",
     {"[ab] whole as written", "[cdef]", "[gh] whole as written", "FAIL"},
     {"[ab] whole as written", "[cd] as written", "[ef] as written", "[gh] whole as written",
      "end"}},
    {"a CR inside an LF line",
     "ab\ncd\ref\n",
     "PPPA",
     {"[abcd]", "[ef]", "FAIL"},
     {"[ab] whole as written", "[cd] as written", "[ef] as written", "end"}},
    {"a mixed file",
     "ab\r\ncd\nef\r\ngh",
     "PPPPA",
     {"[ab] whole as written", "[cdef]", "[gh] whole as written", "FAIL"},
     {"[ab] whole as written", "[cd] as written", "[ef] as written", "[gh] whole as written",
      "end"}},
    {"a last line without a line end",
     "ab\ncd",
     "PPA",
     {"[abcd]", "FAIL"},
     {"[ab] whole as written", "[cd] whole as written", "end"}},
    {"an LF after the last line end",
     "ab\r\n\n",
     "PAPA",
     {"[ab] whole as written", "more", "[]", "end"},
     {"[ab] whole as written", "more", "[] as written", "end"}},
    {"LF inside quotes, and after them",
     "\"a\nb\" \ncd",
     "PPA",
     {"[a\nb]", "[cd]", "end"},
     {"[a\nb]", "[cd] whole as written", "end"}},
    {"blanks before an LF",
     "ab  \ncd",
     "PP",
     {"[ab  cd]", "FAIL"},
     {"[ab] whole", "[cd] whole as written"}},
    {"a comma at the end of an LF line",
     "ab,\ncd",
     "PPP",
     {"[ab] as written", "[cd]", "FAIL"},
     {"[ab] as written", "[] as written", "[cd] whole as written"}},
    {"a Ctrl-Z right after an LF",
     "ab\n\x1a"
     "cd",
     "PA",
     {"[ab]", "end"},
     {"[ab] whole as written", "end"}},
};

TEST(ItemReader, EndsLinesByTheMachinesRule) {
  for (const LineEndCase& c : kLineEndCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadScript(c.content, c.script, LineEnds::kCr), c.underCr);
    EXPECT_EQ(ReadScript(c.content, c.script, LineEnds::kCrOrLf), c.underCrOrLf);
  }
}

struct PlacementCase {
  const char* name;
  std::string content;
  Results expected;
};

// Read by a 'P' step for each expected result, under both rules.
const PlacementCase kPlacementCases[] = {
    {"lines ended by CR LF", "ab\r\ncd\r\n", {"[ab] whole as written", "[cd] whole as written"}},
    {"lines ended by CR alone", "ab\rcd\r", {"[ab] whole as written", "[cd] whole as written"}},
    {"the last line at the physical end",
     "ab\r\ncd",
     {"[ab] whole as written", "[cd] whole as written"}},
    {"an empty line", "\r\nab\r\n", {"[] whole as written", "[ab] whole as written"}},
    {"a comma ends one item and starts the next mid-line",
     "ab,cd\r\nef",
     {"[ab] as written", "[cd] as written", "[ef] whole as written"}},
    {"quoted, the next line whole", "\"ab\"\r\ncd", {"[ab]", "[cd] whole as written"}},
    {"quoted over a line end", "\"a\r\nb\"\r\ncd", {"[a\r\nb]", "[cd] whole as written"}},
    {"after a closing quote, mid-line", "\"ab\" cd\r\n", {"[ab]", "[cd] as written"}},
    {"blanks in front", "  ab\r\n", {"[ab] whole"}},
    {"a blank behind", "ab \r\n", {"[ab] whole"}},
    {"a tab in front", "\tab\r\n", {"[ab] whole"}},
    {"a tab behind stays", "ab\t\r\n", {"[ab\t] whole as written"}},
    {"tab then quote: not quoted, not as written", "\t\"ab\"\r\n", {"[ab] whole"}},
    {"a line of blanks", "   \r\nab", {"[] whole", "[ab] whole as written"}},
    {"a NUL inside", std::string("a\0b\r\ncd", 7), {"[ab] whole", "[cd] whole as written"}},
    {"a NUL first", std::string("\0ab\r\n", 5), {"[ab] whole"}},
    {"a Ctrl-Z mid-line",
     "ab\r\ncd\x1a"
     "ef\r\n",
     {"[ab] whole as written", "[cd] as written"}},
    {"a Ctrl-Z right after a line end",
     "ab\r\ncd\r\n\x1a"
     "ef",
     {"[ab] whole as written", "[cd] whole as written"}},
    {"a Ctrl-Z right after a CR alone", "ab\r\x1a", {"[ab] whole as written"}},
};

TEST(ItemReader, TellsHowEachItemLayInTheFile) {
  for (LineEnds lineEnds : kBothRules) {
    for (const PlacementCase& c : kPlacementCases) {
      SCOPED_TRACE(std::string(c.name) + ", " + RuleName(lineEnds));
      EXPECT_EQ(ReadScript(c.content, std::string(c.expected.size(), 'P'), lineEnds), c.expected);
    }
  }
}

// The first line end of `content` under `lineEnds`, or CR LF when it has
// none: a filler line in front of it must end so, or it would set the
// file's line-end form.
std::string FirstLineEnd(std::string_view content, LineEnds lineEnds) {
  std::size_t at = content.find_first_of(lineEnds == LineEnds::kCr ? "\r" : "\r\n");
  if (at == std::string_view::npos) return "\r\n";
  const char other = content[at] == '\r' ? '\n' : '\r';
  bool pair = at + 1 < content.size() && content[at + 1] == other;
  return std::string(content.substr(at, pair ? 2 : 1));
}

// Each case read again behind a filler line of its own that puts one of
// its bytes in turn, and last its end, first in the second block: line
// ends, blanks, quotes and NULs split across two blocks must give the same
// answers. The filler line's item comes first, and is dropped.
void ExpectTheSameAtEveryBlockBoundary(std::string_view name, std::string_view content,
                                       std::string_view script, LineEnds lineEnds,
                                       const Results& expected) {
  const std::string fillerEnd = FirstLineEnd(content, lineEnds);
  for (std::size_t first = 0; first <= content.size(); ++first) {
    SCOPED_TRACE(std::string(name) + ", " + RuleName(lineEnds) + ", byte " + std::to_string(first) +
                 " first in the second block");
    std::string shifted(ItemReader::kBlockSize - first - fillerEnd.size(), 'f');
    shifted += fillerEnd;
    shifted += content;
    Results got = ReadScript(shifted, "R" + std::string(script), lineEnds);
    ASSERT_FALSE(got.empty());
    got.erase(got.begin());
    EXPECT_EQ(got, expected);
  }
}

TEST(ItemReader, BlockBoundariesChangeNoItemAndNoPlacement) {
  for (LineEnds lineEnds : kBothRules) {
    for (const SyntaxCase& c : kSyntaxCases) {
      ExpectTheSameAtEveryBlockBoundary(c.name, c.content, c.script, lineEnds, c.expected);
    }
    for (const PlacementCase& c : kPlacementCases) {
      ExpectTheSameAtEveryBlockBoundary(c.name, c.content, std::string(c.expected.size(), 'P'),
                                        lineEnds, c.expected);
    }
  }
  for (const LineEndCase& c : kLineEndCases) {
    ExpectTheSameAtEveryBlockBoundary(c.name, c.content, c.script, LineEnds::kCr, c.underCr);
    ExpectTheSameAtEveryBlockBoundary(c.name, c.content, c.script, LineEnds::kCrOrLf,
                                      c.underCrOrLf);
  }
}

TEST(ItemReader, ReadsOneBlockPerOperatingSystemRead) {
  ProgramOnSim sim;
  std::string content;
  for (int i = 0; i < 200; ++i) content += "item" + std::to_string(i) + "\r\n";  // 1690 bytes
  sim.machine.dos.AddFile(kPath, content);
  ItemReader reader(*sim.program);
  reader.Open(kPath);
  int items = 0;
  while (!reader.AtEnd()) {
    EXPECT_EQ(reader.ReadItem(), "item" + std::to_string(items));
    ++items;
  }
  reader.Close();
  EXPECT_EQ(items, 200);
  std::vector<platform::sim::Call> reads = sim.machine.dos.CallsOf(Op::kRead);
  ASSERT_EQ(reads.size(), 5u);  // four blocks, then the read that finds the end
  for (const platform::sim::Call& read : reads) EXPECT_EQ(read.size, 512u);
  EXPECT_EQ(reads[3].result, 1690u - 3 * 512u);
  EXPECT_EQ(reads[4].result, 0u);
}

TEST(ItemReader, BlockBoundariesChangeNothing) {
  struct Case {
    const char* name;
    std::string content;
    const char* script;
    Results expected;
  } cases[] = {
      {"CR LF split across two blocks",
       std::string(511, 'a') + "\r\nb",
       "RR",
       {"[" + std::string(511, 'a') + "]", "[b]"}},
      {"CR at the end of a block, then a byte put back",
       std::string(511, 'a') + "\rb",
       "RR",
       {"[" + std::string(511, 'a') + "]", "[b]"}},
      {"Ctrl-Z at offset 512",
       std::string(510, 'a') + "\r\n\x1a"
                               "b",
       "RA",
       {"[" + std::string(510, 'a') + "]", "end"}},
      {"an item over three blocks",
       std::string(1300, 'x') + ",y",
       "RR",
       {"[" + std::string(1300, 'x') + "]", "[y]"}},
      {"an item of 300 bytes",
       std::string(300, 'z'),
       "RA",
       {"[" + std::string(300, 'z') + "]", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadScript(c.content, c.script), c.expected);
  }
}

TEST(ItemReader, AnItemFailsWhenItsGatheredBytesReachTheLimit) {
  std::string longest(ItemReader::kItemLimit - 1, 'x');
  EXPECT_EQ(ReadScript(longest, "R"), Results{"[" + longest + "]"});
  EXPECT_EQ(ReadScript(longest + "x", "R"), Results{"FAIL"});
  // The opening quote of a quoted item counts among the gathered bytes.
  std::string quoted(ItemReader::kItemLimit - 2, 'q');
  EXPECT_EQ(ReadScript("\"" + quoted + "\"", "R"), Results{"[" + quoted + "]"});
  EXPECT_EQ(ReadScript("\"" + quoted + "q\"", "R"), Results{"FAIL"});
  // Dropped bytes are not gathered...
  EXPECT_EQ(ReadScript(std::string(40000, '\0') + "ab", "R"), Results{"[ab]"});
  // ...but an item that has taken kItemSpan bytes of the file without
  // ending fails, whatever it dropped: a device that gives NUL bytes, LFs or
  // blanks for ever must not hold the read for ever.
  const std::size_t span = ItemReader::kItemSpan;
  for (char dropped : {'\0', '\n', ' '}) {
    SCOPED_TRACE(static_cast<int>(dropped));
    EXPECT_EQ(ReadScript("a" + std::string(span, dropped) + "b", "R"), Results{"FAIL"});
    EXPECT_EQ(ReadScript("\"" + std::string(span, dropped) + "\"", "R"), Results{"FAIL"});
  }
  EXPECT_EQ(ReadScript(std::string(span, ' ') + "a", "R"), Results{"FAIL"});
  EXPECT_EQ(ReadScript(std::string(span - 1024, ' ') + "a,b", "RR"), (Results{"[a]", "[b]"}));
}

// What failed the reading of the first item of `content` with `fault`
// armed; "" when nothing did.
std::string FirstItemFailure(std::string_view content, const platform::sim::Fault& fault) {
  ProgramOnSim sim;
  sim.machine.dos.AddFile(kPath, content);
  sim.machine.dos.AddFault(fault);
  ItemReader reader(*sim.program);
  reader.Open(kPath);
  std::string failure;
  try {
    reader.ReadItem();
  } catch (const Failed& failed) {
    failure = failed.what;
  }
  reader.Close();
  EXPECT_TRUE(sim.machine.Violations().empty());
  return failure;
}

// Every item asks for its memory, also each time it grows again; a refusal
// fails the read and names the file.
TEST(ItemReader, AnItemFailsWhenItsMemoryIsRefused) {
  struct Case {
    const char* name;
    std::string content;
    int nth;  // the memory is refused from this request on
  } cases[] = {
      {"ended by a comma", std::string(40, 'a') + ",b", 1},
      {"its CR last in the block", std::string(511, 'c') + "\r\n", 1},
      {"quoted", "\"" + std::string(40, 'q') + "\"", 1},
      {"over three blocks", std::string(1300, 'x') + ",y", 1},
      {"over three blocks, grown again", std::string(1300, 'x') + ",y", 2},
      {"around a NUL", std::string(20, 'n') + std::string(1, '\0') + "n,", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstItemFailure(c.content, {.op = Op::kMemory, .nth = c.nth, .persistent = true}),
              "out of memory for an item of C:\\T.TXT");
  }
}

// An item read into a text replaces what the text held. A text with the
// room for the item asks for no memory; one without asks, as every text
// that grows does.
TEST(ItemReader, ReadsIntoATextInPlaceOfWhatItHeld) {
  struct Case {
    const char* name;
    std::size_t held;  // the bytes the text held before
    std::string content;
    const char* expected;  // the item, or "FAIL"
  } cases[] = {
      {"in the buffer", 40, "abcdefghijklmnopqrstuvwxyz0123,b", "abcdefghijklmnopqrstuvwxyz0123"},
      {"trimmed", 40, "  abcdefghijklmnopqrstuvwxyz  \r\n", "abcdefghijklmnopqrstuvwxyz"},
      {"around a NUL", 40, "abcdefghijklm" + std::string(1, '\0') + "nopqrstuvwxyz,",
       "abcdefghijklmnopqrstuvwxyz"},
      {"quoted", 40, "\"abcdefghijklmnopqrstuvwxyz\"", "abcdefghijklmnopqrstuvwxyz"},
      {"empty", 40, ",b", ""},
      {"larger than the text's block", 20, "abcdefghijklmnopqrstuvwxyz0123,b", "FAIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOnSim sim;
    sim.machine.dos.AddFile(kPath, c.content);
    std::string text(c.held, 'o');
    text.shrink_to_fit();
    sim.machine.dos.AddFault({.op = Op::kMemory, .nth = 1, .persistent = true});
    ItemReader reader(*sim.program);
    reader.Open(kPath);
    try {
      reader.ReadItem(text);
    } catch (const Failed&) {
      text = "FAIL";
    }
    reader.Close();
    EXPECT_EQ(text, c.expected);
  }
}

TEST(ItemReader, RefusedOpenAndReadFail) {
  ProgramOnSim sim;
  ItemReader reader(*sim.program);
  EXPECT_THROW(reader.Open("C:\\MISSING.TXT"), Failed);
  EXPECT_EQ(sim.machine.dos.OpenFileCount(), 0);
  // The second block's read is refused.
  EXPECT_EQ(FirstItemFailure(std::string(600, 'a'),
                             {.op = Op::kRead, .nth = 2, .refusal = platform::Refusal::kReadFault}),
            "read C:\\T.TXT: read fault");
}

TEST(ItemReader, OpeningAgainStartsFromTheFirstByte) {
  ProgramOnSim sim;
  sim.machine.dos.AddFile(kPath, "one\r\ntwo\r\n");
  ItemReader reader(*sim.program);
  reader.Open(kPath);
  EXPECT_EQ(reader.ReadItem(), "one");
  reader.Close();
  reader.Open(kPath);
  EXPECT_EQ(reader.ReadItem(), "one");
  reader.Close();
}

}  // namespace
}  // namespace doorhop::textio
