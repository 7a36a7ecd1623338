/*
 * Checks where the jump commands continue, using a table of tiny games played by RunCases. The
 * scripts set a different variable at each possible landing place or count passes through a loop,
 * so the dump shows the path taken.
 */
#include <gtest/gtest.h>

#include "script/game_cases.h"
#include "support/engine_harness.h"

namespace {

TEST(Jumps, MarksLinesTablesAndLabels) {
  // skip counts lines from its own: "skip 2" passes over the line that sets %0 and lands on the
  // one that sets %1. tablegoto counts labels from 0, takes the first for a negative number, and
  // wants another comma when the list is too short. After the jump the later labels are simply run
  // through, so 0 sets all three variables and 2 only the last. The backward loops stop once %0
  // reaches 3.
  RunCases({
      {"jumpf", "jumpf\nmov %0,1\n~mov %1,1\nend\n", "%1=1\n", ""},
      // × is 0x81 0x7E in Shift_JIS: its second byte is not a mark.
      {"jumpf steps over two-byte characters", "jumpf\n;×x\n~mov %1,1\nend\n", "%1=1\n", ""},
      {"jumpb", "~mov %1,%1+1\nmov %0,%0+1\nif %0<3 jumpb\nend\n", "%0=3\n%1=3\n", ""},
      {"jumpb steps over two-byte characters", "~mov %1,%1+1\n;×x\nmov %0,%0+1\nif %0<3 jumpb\nend\n",
       "%0=3\n%1=3\n", ""},
      {"jumpb finds a mark after a two-byte character", ";×~\nmov %0,%0+1\nif %0<3 jumpb\nend\n", "%0=3\n", ""},
      {"jumpf without a mark", "jumpf\n;×\nend\n", "", "エラー: jumpf命令が~を見つけられませんでした。"},
      {"jumpb without a mark", ";×\njumpb\n", "", "エラー: jumpb命令が~を見つけられませんでした。"},
      {"skip to the second following line", "skip 2\nmov %0,1\nmov %1,1\nmov %2,1\nend\n", "%1=1\n%2=1\n", ""},
      {"skip 0", "skip 0 : mov %0,1\nend\n", "%0=1\n", ""},
      {"skip back one line", "mov %0,%0+1\nif %0<3 skip -1\nend\n", "%0=3\n", ""},
      {"skip back two lines", "mov %1,%1+1\nmov %0,%0+1\nif %0<3 skip -2\nend\n", "%0=3\n%1=3\n", ""},
      {"skip back over an empty line", "mov %0,%0+1\n\nif %0<3 skip -2\nend\n", "%0=3\n", ""},
      {"skip past the end", "skip 1000\n", "", "構文エラー: SKIPがスクリプトの範囲を飛び出しました。"},
      // The script's first line (*define) cannot be reached backward.
      {"skip back to the first line", "skip -3\n", "", "構文エラー: SKIPがスクリプトの範囲を飛び出しました。"},
      {"tablegoto 0", "tablegoto 0,*a,*b,*c\n*a\nmov %0,1\n*b\nmov %1,1\n*c\nmov %2,1\nend\n", "%0=1\n%1=1\n%2=1\n",
       ""},
      {"tablegoto 2", "tablegoto 2,*a,*b,*c\n*a\nmov %0,1\n*b\nmov %1,1\n*c\nmov %2,1\nend\n", "%2=1\n", ""},
      {"tablegoto below 0", "tablegoto -5, *a, *b\n*b\nend\n*a\nmov %0,1\nend\n", "%0=1\n", ""},
      {"tablegoto list too short", "tablegoto 3,*a,*b,*c\n*a\n*b\n*c\nend\n", "",
       "構文エラー: コンマが必要なところにコンマが有りません。"},
      {"labelexist", "labelexist %0,*start\nlabelexist %1,*nowhere\nlabelexist %2,\"*START\"\nend\n", "%0=1\n%2=1\n",
       ""},
      {"labelexist needs a numeric variable", "labelexist $0,*start\n", "",
       "エラー: labelexistの第一引数は数字変数です。"},
  });
}

}  // namespace
