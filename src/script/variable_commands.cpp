// dim, numalias, stralias, intlimit, globalon.
#include <algorithm>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

void cmd_dim(EngineState& s) {
  // The cursor must stand on the "?" here, because the next line steps over exactly that one byte
  // before the number and indexes are read.
  ExpectTargetKind(s, '?', "Dim文の第一引数は~数字です。", "エラー");
  ++s.script.cursor;
  ArrayRef ref = ReadArrayRef(s, ArrayRefMode::Declaration);
  Variables& v = s.vars;
  if (FindArray(s, ref.number)) FatalErrorf(s, "エラー", "配列変数の二重宣言です。");
  if (static_cast<int32_t>(v.arrays.size()) >= kMaxArrays) FatalErrorf(s, "エラー", "配列変数が多すぎます。");
  if (ref.index_count == 0) FatalErrorf(s, "エラー", "配列変数指定が間違っています。");
  int64_t elements = 1;
  // Each index is the highest one allowed, so a dimension holds index + 1 elements: indexes 3 and
  // 4 give 4 * 5 = 20. The size check runs after every factor, which keeps the 64-bit product from
  // overflowing.
  for (int32_t k = 0; k < ref.index_count; ++k) {
    if (ref.index[k] < 0) FatalErrorf(s, "エラー", "配列変数指定が間違っています。");
    elements *= static_cast<int64_t>(ref.index[k]) + 1;
    // The whole table must stay addressable by 32-bit element numbers and fit in memory.
    if (elements > (int64_t{1} << 24)) FatalErrorf(s, "エラー", "配列変数が大きすぎます。");
  }
  ArrayRecord a;
  a.number = ref.number;
  a.dimension_count = ref.index_count;
  std::copy(ref.index, ref.index + ref.index_count, a.max_index);
  a.element_count = static_cast<int32_t>(elements);
  a.storage = std::make_unique<int32_t[]>(static_cast<size_t>(elements));
  // The index is the array count before push_back, so the map entry must be made first. The new
  // storage is already zeroed by make_unique.
  v.array_by_number.emplace(a.number, static_cast<int32_t>(v.arrays.size()));
  v.arrays.push_back(std::move(a));
}

void cmd_numalias(EngineState& s) {
  Variables& v = s.vars;
  if (static_cast<int32_t>(v.num_aliases.size()) >= kMaxAliases) FatalErrorf(s, "エラー", "数字エイリアスが多すぎます。");
  std::string name;
  ReadWord(s, name);
  if (v.num_alias_by_name.count(name)) FatalErrorf(s, "エラー", "数字エイリアス%sが二重定義されています。", name.c_str());
  ExpectComma(s);
  int32_t value = ReadExpression(s);
  // The alias's index is the table size before the push, so these two lines must keep their order.
  v.num_alias_by_name.emplace(name, static_cast<int32_t>(v.num_aliases.size()));
  v.num_aliases.push_back({name, value});
}

void cmd_stralias(EngineState& s) {
  Variables& v = s.vars;
  if (static_cast<int32_t>(v.str_aliases.size()) >= kMaxAliases) FatalErrorf(s, "エラー", "文字列エイリアスが多すぎます。");
  std::string name;
  ReadWord(s, name);
  // Only string aliases are searched, so a numeric alias may have the same name.
  if (v.str_alias_by_name.count(name)) FatalErrorf(s, "エラー", "文字列エイリアス%sが二重定義されています。", name.c_str());
  ExpectComma(s);
  std::string value;
  ReadStringExpression(s, value);
  v.str_alias_by_name.emplace(name, static_cast<int32_t>(v.str_aliases.size()));
  v.str_aliases.push_back({name, value});
}

void cmd_intlimit(EngineState& s) {
  int32_t n = ReadNumberTerm(s);
  // A bound for a variable that does not exist has no slot to live in.
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  ExpectComma(s);
  int32_t lower = ReadExpression(s);
  ExpectComma(s);
  int32_t upper = ReadExpression(s);
  Variables& v = s.vars;
  v.limit_lower[n] = lower;
  v.limit_upper[n] = upper;
  // The list stays ascending and free of duplicates: with 5 and 9 listed, 7 goes in between. A new
  // bound for a listed number only overwrites the stored pair, and an upper bound of -1 takes the
  // number out whatever the lower one is. The variable's present value is not touched here.
  auto it = std::lower_bound(v.limited.begin(), v.limited.end(), n);
  bool listed = it != v.limited.end() && *it == n;
  if (upper != -1 && !listed) v.limited.insert(it, n);
  if (upper == -1 && listed) v.limited.erase(it);
}

void cmd_globalon(EngineState& s) { s.vars.global_save_on = 1; }

}  // namespace

void RegisterVariableCommands(CommandTable& t) {
  BindCommand(t, "dim", cmd_dim);
  BindCommand(t, "numalias", cmd_numalias);
  BindCommand(t, "stralias", cmd_stralias);
  BindCommand(t, "intlimit", cmd_intlimit);
  BindCommand(t, "globalon", cmd_globalon);
}
