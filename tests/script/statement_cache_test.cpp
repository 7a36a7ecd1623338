// The statement cache must be invisible: kept items give the values, cursor positions and errors
// of reading the text, and no kept item outlives the bytes it was read from.
#include <gtest/gtest.h>

#include <functional>

#include "app/run_loop.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/scanner.h"
#include "script/script_buffer.h"
#include "script/statement_cache.h"
#include "support/engine_harness.h"

namespace {

void DeclareArray(EngineState& s, int32_t number, std::vector<int32_t> maxima) {
  ArrayRecord a;
  a.number = number;
  a.dimension_count = static_cast<int32_t>(maxima.size());
  a.element_count = 1;
  for (size_t k = 0; k < maxima.size(); ++k) {
    a.max_index[k] = maxima[k];
    a.element_count *= maxima[k] + 1;
  }
  a.storage = std::make_unique<int32_t[]>(static_cast<size_t>(a.element_count));
  for (int32_t i = 0; i < a.element_count; ++i) a.storage[i] = 100 + i;
  s.vars.array_by_number[number] = static_cast<int32_t>(s.vars.arrays.size());
  s.vars.arrays.push_back(std::move(a));
}

void Prepare(EngineState& s, int32_t round) {
  s.vars.num[0] = round;
  s.vars.num[1] = 10 - round;
  s.vars.num[2] = -3 * round;
  if (s.vars.num_aliases.empty()) {
    s.vars.num_aliases.push_back({"nine", 9});
    s.vars.num_alias_by_name["nine"] = 0;
    DeclareArray(s, 1, {3, 4});
  }
}

bool Kept(EngineState& s, int32_t offset, CacheKind kind) {
  const CacheSlot* slot = FindCached(s.script.cache, offset, kind);
  return slot && slot->end >= 0;
}

// Reads `text` with `read` in rounds that change the variables; each round's value, cursor and
// error must equal those of a fresh state, which reads the text with nothing kept.
void ExpectSameAsText(const char* text, const std::function<int32_t(EngineState&)>& read, CacheKind kind) {
  ScriptHarness cached(text);
  for (int32_t round = 0; round < 4; ++round) {
    ScriptHarness fresh(text);
    Prepare(cached.s, round);
    Prepare(fresh.s, round);
    cached.s.script.cursor = fresh.s.script.cursor = 0;
    cached.s.last_error = FatalReport{};
    int32_t got = 0, want = 0;
    std::string got_error = cached.Catch([&](EngineState& s) { got = read(s); });
    std::string want_error = fresh.Catch([&](EngineState& s) { want = read(s); });
    EXPECT_EQ(got_error, want_error) << text << " round " << round;
    EXPECT_EQ(got, want) << text << " round " << round;
    EXPECT_EQ(cached.s.script.cursor, fresh.s.script.cursor) << text << " round " << round;
    EXPECT_EQ(Utf8Of(cached.s.last_error.text), Utf8Of(fresh.s.last_error.text)) << text << " round " << round;
  }
  // Rounds 0 and 1 never fail in these cases: the item was kept after its second reading.
  EXPECT_TRUE(Kept(cached.s, 0, kind)) << text;
}

TEST(StatementCache, KeptNumbersReadLikeTheText) {
  const char* expressions[] = {
      "%0+%1*2 ,rest",   "nine*(%0-%1) mod 4", "-%1/2+[%0*3]",  "?1[%0][%0+1]*2", "%%0+1",
      "2*-3+%2",         "7 mod 3",            "((%1))-(%0)",   "123456 6",       "%[%0+1]",
      "2147483647+%0",   "(-2147483647-1)/(%1-11)",   "%0*%1*%2*nine", "?1[1][2]",       "-5+%0",
  };
  for (const char* text : expressions) ExpectSameAsText(text, ReadExpression, CacheKind::Expression);
  const char* terms[] = {"%1+4", "nine 5", "[%0+%1] ,", "?1[%0][1]", "-12", "+5"};
  for (const char* text : terms) ExpectSameAsText(text, ReadNumberTerm, CacheKind::NumberTerm);
}

// Kept items that fail in a later round: the error and its position are the text reader's.
TEST(StatementCache, LaterFailuresAreReportedFromTheText) {
  const char* failing[] = {
      "100/(%0-2)",      // division by zero in round 2
      "5 mod (2-%0)",    // remainder by zero in round 2
      "%[%0*2000]",      // variable number out of range from round 3
      "?1[%0+1][0]",     // index above the maximum in round 3
      "?1[1-%0][0]",     // negative index from round 2
  };
  for (const char* text : failing) ExpectSameAsText(text, ReadExpression, CacheKind::Expression);
}

TEST(StatementCache, LabelNamesAndJumps) {
  ScriptHarness h("goto *Target\n*target\nend\n");
  EngineState& s = h.s;
  BuildLabelIndex(s);
  for (int round = 0; round < 3; ++round) {
    s.script.cursor = 5;
    std::string name;
    ReadLabelName(s, name);
    EXPECT_EQ(name, "target");
    EXPECT_EQ(s.script.cursor, 12);
    JumpToLabel(s, name);
    EXPECT_EQ(s.script.cursor, 21);
  }
  EXPECT_TRUE(Kept(s, 5, CacheKind::LabelName));
  EXPECT_EQ(s.logs.label_log.names, std::vector<std::string>{"TARGET"});
  // A kept name does not stand in for a different one passed to the jump.
  s.script.cursor = 5;
  std::string name;
  ReadLabelName(s, name);
  EXPECT_EQ(h.Catch([](EngineState& e) { JumpToLabel(e, "elsewhere"); }), "ラベルエラー: ラベル*elsewhereは存在しません");
}

// The games below run their loops often enough for every statement to be kept.
TEST(StatementCache, GamesBehaveAsWithoutIt) {
  struct Case {
    const char* name;
    const char* define_lines;
    const char* start_lines;
    const char* dump;
  };
  const Case cases[] = {
      {"a loop through labels and aliases", "numalias three,3\n",
       "*l\nadd %1,three:mov %2,%1*2\nadd %0,1\nif %0<5 goto *l\n*fall\nmov %3,%3+1\nif %3<3 goto *fall\nend\n",
       "%0=5\n%1=15\n%2=30\n%3=3\n"},
      // The built-in mov is kept for the loop in the define block; then a user command of the
      // same name hides it at the same place, and its getparam reads the arguments there.
      {"a user command declared after the built-in was kept",
       "*d\nmov %300,%300+1\nif %300=3 defsub mov\nif %302=0 goto *d\ngoto *g\n"
       "*mov\ngetparam %310,%311\n_mov %302,%311\nreturn\n*g\n",
       "end\n", "%300=3\n%302=4\n%310=3\n%311=4\n"},
      {"a for loop and subroutines", "",
       "for %0=1 to 6\ngosub *s\nnext\nend\n*s\nmov %1,%1+%0\nreturn\n", "%0=7\n%1=21\n"},
  };
  for (const Case& c : cases) {
    EngineOptions options;
    options.max_statements = 100000;  // a stale kept item could loop for ever
    GameRun run = RunGame({{"0.txt", GameScript(c.define_lines, c.start_lines)}}, options);
    EXPECT_EQ(run.error, "") << c.name;
    EXPECT_EQ(run.exit_code, 0) << c.name;
    EXPECT_EQ(run.dump, c.dump) << c.name;
  }
}

TEST(StatementCache, LabelLinesAreLoggedOnce) {
  GameRun run = RunGame({{"0.txt", GameScript("", "*top\nadd %0,1\n*again\nif %0<4 goto *top\nend\n")}});
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->logs.label_log.names, (std::vector<std::string>{"DEFINE", "START", "TOP", "AGAIN"}));
}

// An error in a statement that ran (and was kept) before is the same error, at the same place,
// as when the statement fails the first time it runs.
TEST(StatementCache, ErrorPositionsAreUnchanged) {
  const char* loop = "*l\nadd %1,1\nmov %2,10/(3-%1)\nif %1<5 goto *l\nend\n";
  GameRun kept = RunGame({{"0.txt", GameScript("", loop)}});
  GameRun first = RunGame({{"0.txt", GameScript("mov %1,2\n", loop)}});
  EXPECT_EQ(kept.error, "０除算エラー: ０で除算しました。");
  EXPECT_EQ(kept.error, first.error);
  // The define block of the second game is one line longer: the line numbers differ by one.
  auto without_line_number = [](std::string text) {
    size_t at = text.find("line:");
    if (at == std::string::npos) return std::string("<no position>");
    size_t digits = text.find_first_not_of("0123456789", at + 5);
    return text.erase(at + 5, digits - (at + 5));
  };
  EXPECT_EQ(without_line_number(kept.error_text), without_line_number(first.error_text));
  EXPECT_NE(kept.error_text.find("0.txt line:6"), std::string::npos) << kept.error_text;
}

// A command run on behalf of a plug-in: the area is rewritten for each command, and what was
// kept from the previous command at the same offsets is not used.
TEST(StatementCache, PluginCommandAreaRewritesDropKeptItems) {
  ScriptHarness h("end\n");
  EngineState& s = h.s;
  auto run = [&](const std::string& command) {
    int32_t area = WritePluginCommandArea(s.script, command);
    s.script.cursor = area;
    std::string word;
    ReadWord(s, word);
    CommandDispatcher(s, word, 0);
    return area;
  };
  int32_t area = 0;
  for (int i = 0; i < 3; ++i) area = run("mov %0,1+1");
  EXPECT_EQ(s.vars.num[0], 2);
  EXPECT_TRUE(Kept(s, area + 7, CacheKind::Expression));
  run("mov %0,7*6");
  EXPECT_EQ(s.vars.num[0], 42);
  run("mov %1,%0");
  EXPECT_EQ(s.vars.num[1], 42);
}

TEST(StatementCache, RewritingBytesDropsOnlyTheItemsThatReadThem) {
  // "mov %0,5】": the expression "5" looked at the bracket's first byte; "%1+2" is far away.
  ScriptHarness h("mov %0,5】\n" + std::string(1100, ' ') + "mov %1,%1+2\n");
  EngineState& s = h.s;
  const int32_t near = 7;
  const int32_t far = 11 + 1100 + 7;  // the bracket is two bytes in the script
  for (int i = 0; i < 2; ++i) {
    for (int32_t at : {near, far}) {
      s.script.cursor = at;
      ReadExpression(s);
    }
  }
  ASSERT_TRUE(Kept(s, near, CacheKind::Expression));
  ASSERT_TRUE(Kept(s, far, CacheKind::Expression));
  WriteScriptBytes(s.script, 8, "]]", 2);
  EXPECT_FALSE(Kept(s, near, CacheKind::Expression));
  EXPECT_TRUE(Kept(s, far, CacheKind::Expression));
}

// The interpreter's in-place rewrite of full-width tag brackets goes through the same path.
TEST(StatementCache, FullWidthTagRewriteDropsKeptItems) {
  // Offsets in the Shift_JIS text: the tag line at 7, the "1" of the mov at 20.
  ScriptHarness h("*start\n【tag\nmov %0,1】\nend\n");
  EngineState& s = h.s;
  const int32_t tag = 7, expression = 20;
  for (int i = 0; i < 2; ++i) {
    s.script.cursor = expression;
    EXPECT_EQ(ReadExpression(s), 1);
  }
  ASSERT_TRUE(Kept(s, expression, CacheKind::Expression));
  s.dispatch.tag_mode = s.dispatch.fullwidth_tag_mode = 1;
  s.script.cursor = tag;
  h.Catch([](EngineState& e) { InterpreterLoop(e, 0); });  // the tag itself is handled after the rewrite
  EXPECT_EQ(std::string(s.script.bytes.data() + tag, 2), "[[");
  EXPECT_EQ(std::string(s.script.bytes.data() + expression, 3), "1]]");
  EXPECT_FALSE(Kept(s, expression, CacheKind::Expression));
}

// A reload replaces the bytes: nothing read from the old script is used.
TEST(StatementCache, ReloadDropsEverything) {
  TempFolder folder;
  InFolder in(folder.path);
  EngineState s;
  for (const char* text : {"mov %0,1+2\n", "mov %0,4*5\n"}) {
    folder.Write("0.txt", text);
    LoadScript(s);
    for (int i = 0; i < 3; ++i) {
      s.script.cursor = 7;
      s.vars.num[0] = ReadExpression(s);
    }
  }
  EXPECT_EQ(s.vars.num[0], 20);
}

}  // namespace
