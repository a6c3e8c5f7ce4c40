#include "platform/shared/dos_alias.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/shared/dos_name_lookup.h"
#include "platform/shared/dos_path.h"

namespace doorhop::platform::shared {
namespace {

// The aliases of a directory's names, as "name=ALIAS" with blanks between.
std::string Aliases(const std::vector<std::string>& names, const std::vector<DosAlias>& kept = {}) {
  std::string text;
  for (const DosAlias& alias : AliasesOf(names, kept)) {
    if (!text.empty()) text += ' ';
    text += alias.hostName + "=" + alias.dosName;
  }
  return text;
}

TEST(DosAlias, NamesThatAreNoDosNamesGetShortOnes) {
  struct Case {
    std::vector<std::string> names;
    const char* expected;
    const char* why;
  } cases[] = {
      {{"doorhopper"}, "doorhopper=DOORHO~1", "six bytes of a long name"},
      {{"a+b"}, "a+b=A_B~1", "a byte no DOS name may hold"},
      {{"..\\x"}, "..\\x=_X~1", "a backslash, and leading dots"},
      {{"archive.tar.gz"}, "archive.tar.gz=ARCHIV~1.GZ", "the last extension; other dots dropped"},
      {{"My Long Name.Text"},
       "My Long Name.Text=MYLONG~1.TEX",
       "blanks dropped, three bytes of extension"},
      {{".profile"}, ".profile=PROFIL~1", "a leading dot opens no extension"},
      {{"door."}, "door.=DOOR~1", "nor does a dot at the end"},
      {{"..."}, "...=~1", "nothing but dots"},
      {{"wwiv", "door.sys", "NODE1CON.FIG", "MY DOORS", "\xe9t\xe9", "DOORHO~1"},
       "",
       "DOS names get none"},
      {{"doorhopping", "doorhopper"},
       "doorhopper=DOORHO~1 doorhopping=DOORHO~2",
       "numbered in the byte order of the host names"},
      {{"doorhopper", "DOORHO~1", "doorho~2"},
       "doorhopper=DOORHO~3",
       "never a name the directory holds, in any letter case"},
      {{"doorhopper", "Doorhopper"},
       "Doorhopper=DOORHO~1 doorhopper=DOORHO~2",
       "names that differ only in case get one each"},
      {{"node1config", "node1config.old"},
       "node1config=NODE1C~1 node1config.old=NODE1C~1.OLD",
       "an extension makes another alias"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Aliases(c.names), c.expected);
  }
}

TEST(DosAlias, FromTheTenthOnTheNameGivesWayToTheNumber) {
  std::vector<std::string> names;
  for (int i = 10; i < 22; ++i) names.push_back("logfile" + std::to_string(i) + ".txt");
  std::vector<DosAlias> aliases = AliasesOf(names);
  ASSERT_EQ(aliases.size(), 12u);
  EXPECT_EQ(aliases[0].dosName, "LOGFIL~1.TXT");
  EXPECT_EQ(aliases[8].dosName, "LOGFIL~9.TXT");
  EXPECT_EQ(aliases[9].dosName, "LOGFI~10.TXT");
  EXPECT_EQ(aliases[11].dosName, "LOGFI~12.TXT");
}

// The aliases on the way to the working directory are kept for the run: a
// name added beside one must not take it over, nor one that has gone free
// it for another.
TEST(DosAlias, KeptAliasesKeepTheirNamesAndStayTaken) {
  std::vector<DosAlias> kept = {{"node1config", "NODE1C~1"}};
  EXPECT_EQ(Aliases({"node1caaaa", "node1config"}, kept),
            "node1caaaa=NODE1C~2 node1config=NODE1C~1");
  EXPECT_EQ(Aliases({"node1caaaa"}, kept), "node1caaaa=NODE1C~2");
}

// Any set of names, in any order: one alias for every name that is no DOS
// name, each a DOS name that no other name or alias of the directory is.
TEST(DosAlias, AliasesAreDosNamesThatNothingElseInTheDirectoryIs) {
  std::mt19937 generator(7);
  const std::string alphabet = "aAbB.~ +1\\";
  for (int round = 0; round < 500; ++round) {
    std::vector<std::string> names;
    std::set<std::string> unique;
    for (int n = 0; n < 1 + round % 30; ++n) {
      std::string name;
      for (std::size_t i = 0, size = 1 + generator() % 12; i < size; ++i) {
        name += alphabet[generator() % alphabet.size()];
      }
      if (name != "." && name != ".." && unique.insert(name).second) names.push_back(name);
    }
    std::vector<DosAlias> aliases = AliasesOf(names);
    std::shuffle(names.begin(), names.end(), generator);
    EXPECT_EQ(AliasesOf(names), aliases);

    std::set<std::string> aliased;
    std::set<std::string> seen;
    for (const std::string& name : names) seen.insert(UpperDosName(name));
    auto needed = std::count_if(names.begin(), names.end(),
                                [](const std::string& name) { return !IsDosName(name); });
    EXPECT_EQ(aliases.size(), static_cast<std::size_t>(needed));
    for (const DosAlias& alias : aliases) {
      SCOPED_TRACE(alias.hostName + "=" + alias.dosName);
      EXPECT_FALSE(IsDosName(alias.hostName));
      EXPECT_TRUE(aliased.insert(alias.hostName).second);
      EXPECT_TRUE(IsDosName(alias.dosName));
      EXPECT_EQ(UpperDosName(alias.dosName), alias.dosName);
      EXPECT_TRUE(seen.insert(alias.dosName).second);
    }
  }
}

// A DOS name finds a name that matches it, else a kept alias, else an alias
// the host gives, else one of the shared scheme, in that order. Where it
// finds two, or a kept alias whose name has gone, it finds none, and the
// refusal calls the names as the host calls them.
TEST(DosNameLookup, FindsOneNameOrNone) {
  const DosAlias volume{"doorhopper", "DOORHO~7"};
  const DosAlias kept{"doorhopper", "DOORHO~3"};
  struct Case {
    std::vector<std::string> names;
    std::vector<DosAlias> hostAliases;
    std::vector<DosAlias> kept;
    std::string dosName;
    const char* found;  // or, in parentheses, the refusal's detail
  } cases[] = {
      {{"Door.sys", "wwiv"}, {}, {}, "DOOR.SYS", "Door.sys"},
      {{"door.sys", "DOOR.SYS"}, {}, {}, "DOOR.SYS", "(names that differ only in case)"},
      {{"doorhopper"}, {}, {}, "DOORHO~1", "doorhopper"},
      {{"doorhopper"}, {}, {}, "DOORHOPP", ""},
      {{"doorhopper"}, {volume}, {}, "DOORHO~7", "doorhopper"},
      {{"doorhopper"}, {volume}, {}, "DOORHO~1", ""},
      {{"doorhopper"}, {volume}, {kept}, "DOORHO~3", "doorhopper"},
      {{"doorhopper"}, {volume}, {kept}, "DOORHO~7", ""},
      {{"doorhopper", "DOORHO~3"}, {}, {kept}, "DOORHO~3", "(a name alike a kept alias)"},
      {{"doorhopper.old"}, {}, {kept}, "DOORHO~3", "(the name of a kept alias is gone)"},
  };
  for (const Case& c : cases) {
    for (std::string_view noun : {"name", "host name"}) {
      SCOPED_TRACE(c.dosName + " " + c.found + " " + std::string(noun));
      std::string found;
      Status status =
          FindDosName(c.names, c.hostAliases, c.kept, c.dosName, noun, "open X", &found);
      std::string expected = c.found;
      if (expected.starts_with("(")) {
        expected.replace(expected.find("name"), 4, noun);
        EXPECT_EQ(status.refusal(), Refusal::kAccessDenied);
        EXPECT_TRUE(status.message().ends_with(expected)) << status.message();
        EXPECT_EQ(found, "");
      } else {
        EXPECT_TRUE(status.ok()) << status.message();
        EXPECT_EQ(found, expected);
      }
    }
  }
}

}  // namespace
}  // namespace doorhop::platform::shared
