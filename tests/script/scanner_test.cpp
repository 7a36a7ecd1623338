/*
 * Drives the script scanner directly, without running a game. A ScriptHarness holds a piece of
 * script text, and each Read call consumes from the shared cursor in its EngineState, so
 * successive calls in a test see what the previous one left and their order matters. Failures are
 * caught through Catch, which gives the error text, or an empty string when nothing went wrong.
 */
#include <gtest/gtest.h>

#include "script/scanner.h"
#include "support/engine_harness.h"

namespace {

TEST(Scanner, CommasWordsAndLabels) {
  // Words and label names come back in lower case. ReadWord returns the character that follows the
  // word and its blanks, here the comma, and ExpectComma returns the one after the comma, here the
  // label's star.
  ScriptHarness h("  Hero_1 , *StartHere  9abc");
  EngineState& s = h.s;
  std::string w;
  EXPECT_EQ(ReadWord(s, w), ',');
  EXPECT_EQ(w, "hero_1");
  EXPECT_EQ(ExpectComma(s), '*');
  ReadLabelName(s, w);
  EXPECT_EQ(w, "starthere");
  ReadWord(s, w);  // a word cannot start with a digit
  EXPECT_EQ(w, "");
  // The failed read consumed no digit, so a caller can still read the number from here.
  EXPECT_EQ(s.script.bytes[s.script.cursor], '9');
}

TEST(Scanner, StringTermsAndJoins) {
  ScriptHarness h("\"表示\\ソ\" + \"b\"+$3 name");
  EngineState& s = h.s;
  s.vars.str[3] = "c";
  s.vars.str_aliases.push_back({"name", "aliased"});
  // An alias takes two entries: the name maps to an index, here 0, into str_aliases, which holds
  // the text.
  s.vars.str_alias_by_name["name"] = 0;
  std::string out;
  // The expression ends after $3 because no plus sign follows, which leaves the alias for the
  // second read.
  ReadStringExpression(s, out);
  // ソ is 0x83 0x5C in Shift_JIS: its second byte is a backslash and must stay as it is.
  EXPECT_EQ(Utf8Of(out), "表示\\ソbc");
  ReadStringExpression(s, out);
  EXPECT_EQ(out, "aliased");
}

TEST(Scanner, StringLimits) {
  // 8190 bytes is the longest string accepted, both for one literal and for a joined result.
  std::string exact(8190, 'a');
  ScriptHarness ok("\"" + exact + "\"");
  std::string out;
  EXPECT_EQ(ok.Catch([&](EngineState& s) { ReadStringExpression(s, out); }), "");
  EXPECT_EQ(out.size(), 8190u);

  ScriptHarness too_long("\"" + exact + "a\"");
  EXPECT_EQ(too_long.Catch([&](EngineState& s) { ReadStringExpression(s, out); }),
            "構文エラー: 文字列が長すぎます。:" + exact + "a");

  // 8000 + 190 = 8190 still fits, while 8000 + 191 is one too many. Neither literal is too long by
  // itself, so the joining step must check the total, and it reports a different message from the
  // literal's.
  ScriptHarness joined_ok("\"" + std::string(8000, 'a') + "\"+\"" + std::string(190, 'b') + "\"");
  EXPECT_EQ(joined_ok.Catch([&](EngineState& s) { ReadStringExpression(s, out); }), "");
  ScriptHarness joined_long("\"" + std::string(8000, 'a') + "\"+\"" + std::string(191, 'b') + "\"");
  EXPECT_EQ(joined_long.Catch([&](EngineState& s) { ReadStringExpression(s, out); }), "エラー: 文字列が長すぎます。");
}

TEST(Scanner, Errors) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"\"abc\ndef\"", "構文エラー: 文字列中に改行が有ります。"},
      {"\"abc", "構文エラー: 文字列中に改行が有ります。"},
      {"$4096", "エラー: 文字列変数番号が範囲外です。"},
      {"unknown", "構文エラー: 文字列が来るべきところに文字列がありません。"},
      {"(\"a.bmp\" \"x\" \"y\"", "エラー: ファイル文字列指定は(\"ファイル名\")という形式です。"},
  };
  for (const auto& c : cases) {
    ScriptHarness h(c.text);
    std::string out;
    EXPECT_EQ(h.Catch([&](EngineState& s) { ReadStringExpression(s, out); }), c.error) << c.text;
  }
  ScriptHarness comma("5");
  EXPECT_EQ(comma.Catch([](EngineState& s) { ExpectComma(s); }), "構文エラー: コンマが必要なところにコンマが有りません。");
  ScriptHarness label("start");
  std::string out;
  EXPECT_EQ(label.Catch([&](EngineState& s) { ReadLabelName(s, out); }),
            "構文エラー: ラベル名が来るべきところにラベル名が来ませんでした。");
  ScriptHarness strlabel("\"start\"");
  EXPECT_EQ(strlabel.Catch([&](EngineState& s) { ReadLabelName(s, out); }),
            "実行時エラー: ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。");
  // 255 characters are already too many for a word, and the message repeats them all.
  ScriptHarness longword(std::string(255, 'w'));
  EXPECT_EQ(longword.Catch([&](EngineState& s) { ReadWord(s, out); }), "命令エラー: 長すぎるトークンです:" + std::string(255, 'w'));
}

TEST(Scanner, ConditionsChooseByLogs) {
  // Each condition is followed by two strings: the first is chosen when the name is in the log,
  // the second when it is not. Nothing was recorded for b.bmp, so the third term gives "new".
  ScriptHarness h("(\"bg/a.bmp\")\"seen\"\"new\" [*intro]\"passed\" \"not\" (\"b.bmp\")\"seen\"\"new\"");
  EngineState& s = h.s;
  // Recorded with capitals and a backslash, yet it must match "bg/a.bmp": letter case and slash
  // direction do not count in the file log.
  RecordName(s.logs.file_log, "BG\\A.BMP");
  RecordName(s.logs.label_log, "intro");
  std::string out;
  ReadStringTerm(s, out);
  EXPECT_EQ(out, "seen");
  ReadStringTerm(s, out);
  EXPECT_EQ(out, "passed");
  ReadStringTerm(s, out);
  EXPECT_EQ(out, "new");
}

TEST(Scanner, Colours) {
  // A colour may be bare or quoted, with hex digits in either case. The last one has only five
  // digits and is refused.
  ScriptHarness h("#75fe1B \"#75FE1b\" #75fe1 x");
  EngineState& s = h.s;
  EXPECT_EQ(ReadColour(s), 0x75fe1b);
  SkipBlanks(s);
  EXPECT_EQ(ReadColour(s), 0x75fe1b);
  EXPECT_EQ(h.Catch([](EngineState& st) { ReadColour(st); }),
            "構文エラー: カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
}

TEST(Scanner, DecimalReadingRule) {
  EXPECT_EQ(DecimalValue("  \n-42abc"), -42);
  EXPECT_EQ(DecimalValue("+7"), 7);
  EXPECT_EQ(DecimalValue("x1"), 0);
  EXPECT_EQ(DecimalValue("- 5"), 0);

  ScriptHarness h("");
  // Reading starts at offset 2, and the leading zero does not make the number octal: "0123" gives
  // 123 and moves the offset to 6, the comma.
  size_t at = 2;
  EXPECT_EQ(ReadDigitsAt(h.s, "ab0123,9", at), 123);
  EXPECT_EQ(at, 6u);
  at = 0;
  // Nineteen digits are refused by length, before any question of the value fitting.
  EXPECT_EQ(h.Catch([&](EngineState& s) { ReadDigitsAt(s, std::string(19, '1'), at); }),
            "構文エラー: 数字が長すぎます。:" + std::string(19, '1'));
}

}  // namespace
