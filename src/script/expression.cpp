#include "script/expression.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/scanner.h"

namespace {

inline unsigned char At(const EngineState& s) { return static_cast<unsigned char>(s.script.bytes[s.script.cursor]); }

// While a number is recorded for the statement cache, each reader appends the step that
// computes what it read; the steps of an expression's operands are put in evaluation order
// once the expression is complete.
inline void Emit(EngineState& s, TermOp op, int32_t value) {
  StatementCache& c = s.script.cache;
  if (c.recording_on) c.recording.push_back(TermInstr{op, value});
}

// Reads the digits of a number term (at most 18) and skips the blanks after them.
int32_t ReadDigits(EngineState& s, bool negative) {
  const char* p = s.script.bytes.data();
  int32_t c = s.script.cursor;
  int32_t start = c;
  uint32_t v = 0;
  while (p[c] >= '0' && p[c] <= '9') {
    if (c - start == kMaxDigits) {
      std::string digits(p + start, static_cast<size_t>(kMaxDigits + 1));
      s.script.cursor = c + 1;
      FatalErrorf(s, "構文エラー", "数字が長すぎます。:%s", digits.c_str());
    }
    v = v * 10u + static_cast<uint32_t>(p[c] - '0');
    ++c;
  }
  s.script.cursor = c;
  SkipBlanks(s);
  return static_cast<int32_t>(negative ? 0u - v : v);
}

// "mod" (any case) followed by a space, TAB or line feed.
inline bool IsRemainderOperator(const char* q) {
  return (q[0] == 'm' || q[0] == 'M') && (q[1] == 'o' || q[1] == 'O') && (q[2] == 'd' || q[2] == 'D') &&
         (q[3] == ' ' || q[3] == '\t' || q[3] == '\n');
}

// A byte the tokeniser treats other than as the start of an operand.
inline bool IsOperatorOrEnd(const char* q) {
  switch (*q) {
    case 0: case '(': case ')': case '*': case '/': case '+': case '-': return true;
    default: return IsRemainderOperator(q);
  }
}

enum TokenKind : uint8_t { kNumber, kOpen, kClose, kAdd, kSub, kMul, kDiv, kMod };

struct Token {
  TokenKind kind;
  int32_t value;
  // A number token's steps in the recording, [code_begin, code_end), while recording.
  int32_t code_begin = 0;
  int32_t code_end = 0;
};

[[noreturn]] void ExpressionError(EngineState& s) { FatalErrorf(s, "エラー", "式が間違っています"); }

int32_t Divide(EngineState& s, int32_t a, int32_t b, bool remainder) {
  if (b == 0) {
    if (remainder) FatalErrorf(s, "０除算エラー", "０で剰余演算しました。");
    FatalErrorf(s, "０除算エラー", "０で除算しました。");
  }
  if (a == INT_MIN && b == -1) return remainder ? 0 : INT_MIN;
  return remainder ? a % b : a / b;
}

// A list that keeps its first N items in place (on the stack) and moves to the heap only when an
// expression grows past them; short expressions, nearly all of them, allocate nothing.
template <class T, size_t N>
class ShortList {
 public:
  ShortList() = default;
  ShortList(const ShortList&) = delete;
  ShortList& operator=(const ShortList&) = delete;

  void push_back(const T& item) {
    if (size_ == capacity_) Grow();
    data_[size_++] = item;
  }
  void pop_back() { --size_; }
  T& back() { return data_[size_ - 1]; }
  const T& operator[](size_t i) const { return data_[i]; }
  size_t size() const { return size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  void Grow() {
    auto bigger = std::make_unique<T[]>(capacity_ * 2);
    std::copy(data_, data_ + size_, bigger.get());
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ *= 2;
  }

  T fixed_[N];
  std::unique_ptr<T[]> heap_;
  T* data_ = fixed_;
  size_t size_ = 0;
  size_t capacity_ = N;
};

using TokenList = ShortList<Token, 64>;

// Converts the tokens to postfix. Each parenthesis level has its pending multiplicative and
// additive operators; a ')' ends the level and the operators pending around it apply.
void ToPostfix(EngineState& s, const TokenList& tokens, TokenList& out) {
  struct Level {
    int64_t pending_mul = -1, pending_add = -1;
  };
  ShortList<Level, 16> levels;
  levels.push_back(Level{});
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    Level& level = levels.back();
    switch (t.kind) {
      case kNumber:
        out.push_back(t);
        if (level.pending_mul >= 0) out.push_back(tokens[static_cast<size_t>(level.pending_mul)]);
        break;
      case kMul:
      case kDiv:
      case kMod:
        level.pending_mul = static_cast<int64_t>(i);
        break;
      case kAdd:
      case kSub:
        if (level.pending_add >= 0) out.push_back(tokens[static_cast<size_t>(level.pending_add)]);
        level.pending_mul = -1;
        level.pending_add = static_cast<int64_t>(i);
        break;
      case kOpen:
        levels.push_back(Level{});
        break;
      case kClose: {
        if (levels.size() == 1) ExpressionError(s);
        if (level.pending_add >= 0) out.push_back(tokens[static_cast<size_t>(level.pending_add)]);
        levels.pop_back();
        const Level& outer = levels.back();
        if (outer.pending_mul >= 0) out.push_back(tokens[static_cast<size_t>(outer.pending_mul)]);
        break;
      }
    }
  }
  // The parentheses are balanced (the tokeniser checked the depth), so one level is left.
  if (levels.back().pending_add >= 0) out.push_back(tokens[static_cast<size_t>(levels.back().pending_add)]);
}

// Replaces the operands' steps recorded since `start` (in token order) by the whole
// expression's steps in postfix order.
void RecordPostfix(StatementCache& c, const TokenList& postfix, size_t start) {
  static thread_local std::vector<TermInstr> ordered;
  ordered.clear();
  for (const Token& t : postfix) {
    switch (t.kind) {
      case kNumber:
        ordered.insert(ordered.end(), c.recording.begin() + t.code_begin, c.recording.begin() + t.code_end);
        break;
      case kAdd: ordered.push_back({TermOp::Add, 0}); break;
      case kSub: ordered.push_back({TermOp::Sub, 0}); break;
      case kMul: ordered.push_back({TermOp::Mul, 0}); break;
      case kDiv: ordered.push_back({TermOp::Div, 0}); break;
      case kMod: ordered.push_back({TermOp::Mod, 0}); break;
      default: break;
    }
  }
  c.recording.resize(start);
  c.recording.insert(c.recording.end(), ordered.begin(), ordered.end());
}

int32_t ReadNumberTermText(EngineState& s) {
  unsigned char c = SkipBlanks(s);
  switch (c) {
    // Only these three read terms inside the term: they count the nesting.
    case '%': {
      TermNesting nesting(s, "エラー", "式が間違っています");
      int32_t n = ReadNumVarNumber(s);
      SkipBlanks(s);
      Emit(s, TermOp::Var, 0);
      return s.vars.num[n];
    }
    case '?': {
      TermNesting nesting(s, "エラー", "式が間違っています");
      ++s.script.cursor;
      ArrayRef ref = ReadArrayRef(s, ArrayRefMode::Element);
      int32_t v = ReadArrayElement(s, ref);
      Emit(s, TermOp::Element, ref.index_count);
      return v;
    }
    case '[': {
      TermNesting nesting(s, "エラー", "式が間違っています");
      ++s.script.cursor;
      int32_t v = ReadExpression(s);
      if (At(s) != ']') FatalErrorf(s, "エラー", "数値の記述に間違いがあります");
      ++s.script.cursor;
      return v;
    }
    case '-':
    case '+':
      ++s.script.cursor;
      [[fallthrough]];
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
      int32_t v = ReadDigits(s, c == '-');
      Emit(s, TermOp::Const, v);
      return v;
    }
    default:
      break;
  }
  std::string word;
  ReadWord(s, word);
  if (!word.empty()) {
    auto it = s.vars.num_alias_by_name.find(word);
    if (it != s.vars.num_alias_by_name.end()) {
      SkipBlanks(s);
      int32_t v = s.vars.num_aliases[it->second].value;
      Emit(s, TermOp::Const, v);
      return v;
    }
  }
  FatalErrorf(s, "構文エラー", "数字がくるべきところに数字がありません。");
}

int32_t ReadExpressionText(EngineState& s) {
  TokenList tokens;
  int depth = 0;
  bool operand_expected = true;
  const char* p = s.script.bytes.data();
  StatementCache& cache = s.script.cache;
  const size_t recording_start = cache.recording.size();
  auto code_size = [&] { return static_cast<int32_t>(cache.recording.size()); };
  auto push = [&](TokenKind k, int32_t v, int32_t code_begin = 0) { tokens.push_back(Token{k, v, code_begin, code_size()}); };
  // The common case, a lone operand, is read without building the token list.
  SkipBlanks(s);
  if (!IsOperatorOrEnd(p + s.script.cursor)) {
    int32_t begin = code_size();
    int32_t v = ReadNumberTerm(s);
    SkipBlanks(s);
    if (!IsOperatorOrEnd(p + s.script.cursor) || p[s.script.cursor] == 0) return v;
    push(kNumber, v, begin);
    operand_expected = false;
  }
  for (;;) {
    unsigned char c = SkipBlanks(s);
    int32_t& cur = s.script.cursor;
    if (c == 0) break;
    if (c == '(' || c == ')') {
      push(c == '(' ? kOpen : kClose, 0);
      depth += c == '(' ? 1 : -1;
      ++cur;
      continue;
    }
    if (c == '*' || c == '/' || c == '+') {
      if (operand_expected) ExpressionError(s);
      push(c == '*' ? kMul : c == '/' ? kDiv : kAdd, 0);
      operand_expected = true;
      ++cur;
      continue;
    }
    if (c == '-') {
      if (operand_expected) {
        int32_t begin = code_size();
        Emit(s, TermOp::Const, 0);
        push(kNumber, 0, begin);
      }
      push(kSub, 0);
      operand_expected = true;
      ++cur;
      continue;
    }
    if (IsRemainderOperator(p + cur)) {
      if (operand_expected) ExpressionError(s);
      push(kMod, 0);
      cur += 4;
      operand_expected = true;
      continue;
    }
    if (!operand_expected) break;
    int32_t begin = code_size();
    int32_t v = ReadNumberTerm(s);
    push(kNumber, v, begin);
    operand_expected = false;
  }
  if (depth != 0) FatalErrorf(s, "エラー", "式のカッコの対応が間違っています");
  // The common case, a single operand, needs no conversion.
  if (tokens.size() == 1 && tokens[0].kind == kNumber) return tokens[0].value;

  TokenList postfix;
  ToPostfix(s, tokens, postfix);
  if (cache.recording_on) RecordPostfix(cache, postfix, recording_start);

  ShortList<int32_t, 64> stack;
  for (const Token& t : postfix) {
    if (t.kind == kNumber) {
      stack.push_back(t.value);
      continue;
    }
    if (stack.size() < 2) ExpressionError(s);
    int32_t right = stack.back();
    stack.pop_back();
    int32_t left = stack.back();
    stack.pop_back();
    uint32_t l = static_cast<uint32_t>(left), r = static_cast<uint32_t>(right);
    int32_t v = 0;
    switch (t.kind) {
      case kAdd: v = static_cast<int32_t>(l + r); break;
      case kSub: v = static_cast<int32_t>(l - r); break;
      case kMul: v = static_cast<int32_t>(l * r); break;
      case kDiv: v = Divide(s, left, right, false); break;
      case kMod: v = Divide(s, left, right, true); break;
      default: ExpressionError(s);
    }
    stack.push_back(v);
  }
  if (stack.size() != 1) ExpressionError(s);
  return stack[0];
}

constexpr int kMaxProgramStack = 64;

// Runs a recorded program. False wherever reading the text would raise an error (a variable
// number out of range, an array or index that does not fit, a division by zero): the caller
// then reads the text, which raises it.
bool RunProgram(EngineState& s, const TermInstr* code, int32_t count, int32_t& result) {
  int32_t stack[kMaxProgramStack];
  int sp = 0;
  for (int32_t i = 0; i < count; ++i) {
    const TermInstr& in = code[i];
    switch (in.op) {
      case TermOp::Const:
        stack[sp++] = in.value;
        break;
      case TermOp::Var: {
        int32_t n = stack[sp - 1];
        if (n < 0 || n >= kVariableCount) return false;
        stack[sp - 1] = s.vars.num[n];
        break;
      }
      case TermOp::Element: {
        const int32_t k = in.value;
        const int32_t* index = stack + sp - k;
        const ArrayRecord* a = FindArray(s, index[-1]);
        if (!a || a->dimension_count != k) return false;
        int64_t element = 0;
        for (int32_t d = 0; d < k; ++d) {
          if (index[d] < 0 || index[d] > a->max_index[d]) return false;
          element = element * (static_cast<int64_t>(a->max_index[d]) + 1) + index[d];
        }
        sp -= k;
        stack[sp - 1] = a->storage[element];
        break;
      }
      default: {
        uint32_t r = static_cast<uint32_t>(stack[--sp]);
        uint32_t l = static_cast<uint32_t>(stack[sp - 1]);
        int32_t v;
        switch (in.op) {
          case TermOp::Add: v = static_cast<int32_t>(l + r); break;
          case TermOp::Sub: v = static_cast<int32_t>(l - r); break;
          case TermOp::Mul: v = static_cast<int32_t>(l * r); break;
          default: {
            int32_t left = static_cast<int32_t>(l), right = static_cast<int32_t>(r);
            if (right == 0) return false;
            bool remainder = in.op == TermOp::Mod;
            if (left == INT_MIN && right == -1) v = remainder ? 0 : INT_MIN;
            else v = remainder ? left % right : left / right;
          }
        }
        stack[sp - 1] = v;
      }
    }
  }
  result = stack[0];
  return true;
}

// The deepest stack a program needs, or -1 when it is not well formed.
int StackDepth(const std::vector<TermInstr>& code) {
  int sp = 0, deepest = 0;
  for (const TermInstr& in : code) {
    switch (in.op) {
      case TermOp::Const: ++sp; break;
      case TermOp::Var: if (sp < 1) return -1; break;
      case TermOp::Element: if (in.value < 0 || sp < in.value + 1) return -1; sp -= in.value; break;
      default: if (sp < 2) return -1; --sp;
    }
    deepest = std::max(deepest, sp);
  }
  return sp == 1 ? deepest : -1;
}

bool RunCachedNumber(EngineState& s, const CacheSlot& slot, int32_t& result) {
  switch (slot.a & 3) {
    case kTermConst:
      result = slot.b;
      return true;
    case kTermVar:
      result = s.vars.num[slot.b];
      return true;
    default:
      return RunProgram(s, s.script.cache.programs.data() + slot.b, slot.a >> 2, result);
  }
}

// Stores the number just read from `start` (value `value`, cursor now after it) from the
// recorded steps. The program is run once here: it must give the value the text gave.
void StoreNumber(EngineState& s, int32_t start, CacheKind kind, int32_t value) {
  StatementCache& c = s.script.cache;
  const std::vector<TermInstr>& code = c.recording;
  int depth = StackDepth(code);
  int32_t check = 0;
  bool usable = depth > 0 && depth <= kMaxProgramStack &&
                RunProgram(s, code.data(), static_cast<int32_t>(code.size()), check) && check == value;
  CacheSlot* slot = usable ? StoreSlot(c, start, s.script.cursor, kind) : nullptr;
  if (!slot) return MarkNotStored(c, start, kind);
  if (code.size() == 1) {
    slot->a = kTermConst;
    slot->b = code[0].value;
  } else if (code.size() == 2 && code[0].op == TermOp::Const && code[1].op == TermOp::Var) {
    slot->a = kTermVar;
    slot->b = code[0].value;
  } else {
    slot->a = kTermProgram + 4 * static_cast<int32_t>(code.size());
    slot->b = KeepProgram(c, code.data(), code.size());
  }
}

// Recording lasts for one reading, also when the reading ends in an error.
struct RecordingScope {
  StatementCache& c;
  explicit RecordingScope(StatementCache& cache) : c(cache) {
    c.recording.clear();
    c.recording_on = true;
  }
  ~RecordingScope() { c.recording_on = false; }
};

// A number read through the statement cache. Only outermost readings use it: inside a term the
// reading is part of the outer item (and its nesting count is the outer item's).
int32_t ReadCachedNumber(EngineState& s, CacheKind kind, int32_t (*read_text)(EngineState&)) {
  ScriptBuffer& b = s.script;
  StatementCache& c = b.cache;
  if (b.term_nesting != 0 || c.recording_on) return read_text(s);
  const int32_t start = b.cursor;
  const CacheSlot* slot = FindCached(c, start, kind);
  if (!slot) {
    int32_t v = read_text(s);
    MarkSeenOnce(c, start, kind);
    return v;
  }
  if (slot->end >= 0) {
    int32_t v;
    if (RunCachedNumber(s, *slot, v)) {
      b.cursor = slot->end;
      return v;
    }
    return read_text(s);
  }
  if (slot->end == kNotStored) return read_text(s);
  int32_t v;
  {
    RecordingScope recording(c);
    v = read_text(s);
  }
  StoreNumber(s, start, kind, v);
  return v;
}

}  // namespace

int32_t ReadNumberTerm(EngineState& s) { return ReadCachedNumber(s, CacheKind::NumberTerm, ReadNumberTermText); }
int32_t ReadExpression(EngineState& s) { return ReadCachedNumber(s, CacheKind::Expression, ReadExpressionText); }

int32_t ReadNumVarNumber(EngineState& s) {
  ++s.script.cursor;  // the '%'
  int32_t n = ReadNumberTerm(s);
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  return n;
}

int32_t ReadStrVarNumber(EngineState& s) {
  ++s.script.cursor;  // the '$'
  int32_t n = ReadNumberTerm(s);
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "文字列変数番号が範囲外です。");
  return n;
}


ArrayRecord* FindArray(EngineState& s, int32_t number) {
  auto it = s.vars.array_by_number.find(number);
  return it == s.vars.array_by_number.end() ? nullptr : &s.vars.arrays[it->second];
}

ArrayRef ReadArrayRef(EngineState& s, ArrayRefMode mode) {
  ArrayRef ref;
  ref.number = ReadNumberTerm(s);
  SkipBlanks(s);
  while (At(s) == '[') {
    ++s.script.cursor;
    int32_t v = ReadExpression(s);
    SkipBlanks(s);
    if (At(s) != ']') FatalErrorf(s, "エラー", "配列変数指定が間違っています。");
    ++s.script.cursor;
    if (ref.index_count >= kMaxArrayDimensions) FatalErrorf(s, "エラー", "配列の添字指定が間違っています。");
    ref.index[ref.index_count++] = v;
  }
  if (mode == ArrayRefMode::Declaration) return ref;
  const ArrayRecord* a = FindArray(s, ref.number);
  int32_t dims = a ? a->dimension_count : -1;
  if (mode == ArrayRefMode::Row && a) dims -= 1;
  if (ref.index_count != dims) FatalErrorf(s, "エラー", "配列の添字指定が間違っています。");
  for (int32_t k = 0; k < ref.index_count; ++k) {
    // Indices below -1 are refused with the range message as well: they have no element.
    if (ref.index[k] > a->max_index[k] || ref.index[k] < -1)
      FatalErrorf(s, "エラー", "配列の添字が宣言された範囲を超えています（第%d次元 最大値%d 指定値%d）", k + 1,
                  a->max_index[k], ref.index[k]);
  }
  return ref;
}

namespace {

int32_t ElementNumber(EngineState& s, const ArrayRecord& a, const ArrayRef& ref) {
  if (ref.index_count != a.dimension_count) FatalErrorf(s, "エラー", "配列の添字指定が間違っています。");
  int64_t element = 0;
  for (int32_t k = 0; k < a.dimension_count; ++k) {
    if (ref.index[k] == -1) FatalErrorf(s, "エラー", "配列の添字指定が間違っています。");
    if (ref.index[k] < 0 || ref.index[k] > a.max_index[k])
      FatalErrorf(s, "エラー", "配列の添字が宣言された範囲を超えています（第%d次元 最大値%d 指定値%d）", k + 1,
                  a.max_index[k], ref.index[k]);
    element = element * (static_cast<int64_t>(a.max_index[k]) + 1) + ref.index[k];
  }
  return static_cast<int32_t>(element);
}

}  // namespace

int32_t ReadArrayElement(EngineState& s, const ArrayRef& ref) {
  ArrayRecord* a = FindArray(s, ref.number);
  if (!a) FatalErrorf(s, "エラー", "未宣言の配列変数を使いました。");
  return a->storage[ElementNumber(s, *a, ref)];
}

void WriteArrayElement(EngineState& s, const ArrayRef& ref, int32_t value) {
  ArrayRecord* a = FindArray(s, ref.number);
  if (!a) FatalErrorf(s, "エラー", "未宣言の配列変数を使いました。");
  a->storage[ElementNumber(s, *a, ref)] = value;
}

void ApplyIntLimits(EngineState& s) {
  Variables& v = s.vars;
  for (int32_t n : v.limited) {
    if (v.num[n] > v.limit_upper[n]) v.num[n] = v.limit_upper[n];
    if (v.num[n] < v.limit_lower[n]) v.num[n] = v.limit_lower[n];
  }
}
