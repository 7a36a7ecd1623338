#include <gtest/gtest.h>

#include "script/program_arguments.h"
#include "support/engine_harness.h"

namespace {

TEST(ProgramArguments, SplitsProgramAndArguments) {
  struct Case {
    const char* line;  // UTF-8, converted to Shift_JIS
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"config.exe", {"config.exe"}},
      {"  tool.exe  a   b  ", {"tool.exe", "a", "b"}},
      {"\"my tools\\run.exe\" x", {"my tools\\run.exe", "x"}},
      {"run \"two words\" three", {"run", "two words", "three"}},
      {"run a\"b c\"d", {"run", "ab cd"}},
      {"run C:\\dir\\ \\\\\"q\"", {"run", "C:\\dir\\", "\\q"}},
      {"run \\\"lit", {"run", "\"lit"}},
      {"run \"\"", {"run", ""}},
      // The second byte of 表 is 0x5C; it is no backslash in front of the quote.
      {"run 表\"x y\"", {"run", "表x y"}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const auto& a : c.args) expected.push_back(SjisOf(a));
    EXPECT_EQ(SplitCommandLine(SjisOf(c.line)), expected) << c.line;
  }
}

}  // namespace
