// The model of the command processor and of the argument rules that the command fuzzer judges
// batch lines by: checked on known lines, so that a wrong model cannot pass a wrong command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz/command_reference.h"

namespace zyl::reference {
namespace {

TEST(ArgumentRules, SplitKnownLines) {
  const struct {
    std::wstring line;
    std::vector<std::wstring> args;
  } cases[] = {
      {LR"(a "b c" d)", {L"a", L"b c", L"d"}},
      {LR"("a\"b")", {L"a\"b"}},                         // an odd run of backslashes escapes the quote
      {LR"(a\\\\"b c")", {LR"(a\\b c)"}},                // an even run halves, and the quote opens
      {LR"(a\\\"b c d)", {LR"(a\"b)", L"c", L"d"}},      // three: one backslash and a literal quote
      {LR"(\\srv\share\ x\)", {LR"(\\srv\share\)", LR"(x\)"}},  // not before a quote: literal
      {LR"("dir\\" next)", {LR"(dir\)", L"next"}},
      {LR"("dir\" next)", {LR"(dir" next)"}},            // a trailing backslash swallows the closing quote
      {LR"(a"b c"d)", {L"ab cd"}},                       // quotes inside an argument
      {LR"("" x)", {L"", L"x"}},                         // an empty quoted argument
      {LR"(a"b"" c d)", {L"ab\"", L"c", L"d"}},          // "" inside quotes: a quote, and quoting ends
      {L"  a\t\tb  ", {L"a", L"b"}},                    // runs of spaces and tabs separate
      {L"\"a\tb\"", {L"a\tb"}},
      {LR"("open to the end)", {L"open to the end"}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.line), c.args) << std::string(c.line.begin(), c.line.end());
}

TEST(CommandProcessor, ReadsKnownLines) {
  const struct {
    std::wstring line;
    std::wstring commandLine;
    bool operatorSeen;
    bool expansionSeen;
  } cases[] = {
      {L"net use L: x", L"net use L: x", false, false},
      {L"a%%b \"c%%d\"", L"a%b \"c%d\"", false, false},  // %% is one %, inside quotes too
      {L"a%%%%b", L"a%%b", false, false},
      {L"echo %TEMP%", L"echo TEMP", false, true},
      {L"echo 100%", L"echo 100", false, true},
      {L"x & y", L"x & y", true, false},
      {L"\"x & y\"", L"\"x & y\"", false, false},  // operators inside quotes are text
      {L"a \"b\" | c", L"a \"b\" | c", true, false},
      {L"a^b", L"a^b", true, false},
      {L"a >out", L"a >out", true, false},
      {L"(a)", L"(a)", true, false},
      {L"\"(a)\" \"b<c\"", L"\"(a)\" \"b<c\"", false, false},
      {L"\"open & on", L"\"open & on", false, false},  // an open quote runs to the end
      {L"a!b!", L"a!b!", false, false},
  };
  for (const auto& c : cases) {
    const ReadLine read = ReadBatchLine(c.line);
    const std::string name(c.line.begin(), c.line.end());
    EXPECT_EQ(read.commandLine, c.commandLine) << name;
    EXPECT_EQ(read.operatorSeen, c.operatorSeen) << name;
    EXPECT_EQ(read.expansionSeen, c.expansionSeen) << name;
  }
}

TEST(CommandProcessor, EndsLinesAtCrLfAndCtrlZ) {
  EXPECT_EQ(BatchLines("a\r\nb\rc\nd\x1A" "e\r\n\r\n"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(BatchLines("last"), std::vector<std::string>{"last"});
  EXPECT_TRUE(BatchLines("\r\n").empty());
}

}  // namespace
}  // namespace zyl::reference
