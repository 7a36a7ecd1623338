#include "script/expression.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/scanner.h"

namespace {

inline unsigned char At(const EngineState& s) { return static_cast<unsigned char>(s.script.bytes[s.script.cursor]); }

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

}  // namespace

int32_t ReadNumberTerm(EngineState& s) {
  unsigned char c = SkipBlanks(s);
  switch (c) {
    // Only these three read terms inside the term: they count the nesting.
    case '%': {
      TermNesting nesting(s, "エラー", "式が間違っています");
      int32_t n = ReadNumVarNumber(s);
      SkipBlanks(s);
      return s.vars.num[n];
    }
    case '?': {
      TermNesting nesting(s, "エラー", "式が間違っています");
      ++s.script.cursor;
      ArrayRef ref = ReadArrayRef(s, ArrayRefMode::Element);
      return ReadArrayElement(s, ref);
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
      ++s.script.cursor;
      return ReadDigits(s, true);
    case '+':
      ++s.script.cursor;
      return ReadDigits(s, false);
    default:
      break;
  }
  if (c >= '0' && c <= '9') return ReadDigits(s, false);
  std::string word;
  ReadWord(s, word);
  if (!word.empty()) {
    auto it = s.vars.num_alias_by_name.find(word);
    if (it != s.vars.num_alias_by_name.end()) {
      SkipBlanks(s);
      return s.vars.num_aliases[it->second].value;
    }
  }
  FatalErrorf(s, "構文エラー", "数字がくるべきところに数字がありません。");
}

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

int32_t ReadExpression(EngineState& s) {
  TokenList tokens;
  int depth = 0;
  bool operand_expected = true;
  const char* p = s.script.bytes.data();
  auto push = [&](TokenKind k, int32_t v) { tokens.push_back(Token{k, v}); };
  // The common case, a lone operand, is read without building the token list.
  SkipBlanks(s);
  if (!IsOperatorOrEnd(p + s.script.cursor)) {
    int32_t v = ReadNumberTerm(s);
    SkipBlanks(s);
    if (!IsOperatorOrEnd(p + s.script.cursor) || p[s.script.cursor] == 0) return v;
    push(kNumber, v);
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
      if (operand_expected) push(kNumber, 0);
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
    push(kNumber, ReadNumberTerm(s));
    operand_expected = false;
  }
  if (depth != 0) FatalErrorf(s, "エラー", "式のカッコの対応が間違っています");
  // The common case, a single operand, needs no conversion.
  if (tokens.size() == 1 && tokens[0].kind == kNumber) return tokens[0].value;

  TokenList postfix;
  ShortList<int32_t, 64> stack;
  ToPostfix(s, tokens, postfix);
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
