#pragma once
// Numbers: terms, full expressions, array references and intlimit clamping.
#include <cstdint>

#include "script/variables.h"

struct EngineState;

struct ArrayRef {
  int32_t number = 0;
  int32_t index_count = 0;
  int32_t index[kMaxArrayDimensions] = {};
};

enum class ArrayRefMode { Declaration = 0, Element = 1, Row = 2 };

int32_t ReadNumberTerm(EngineState& s);
int32_t ReadExpression(EngineState& s);
// Reads the array number and its bracketed indices (the cursor is just after '?').
ArrayRef ReadArrayRef(EngineState& s, ArrayRefMode mode);
int32_t ReadArrayElement(EngineState& s, const ArrayRef& ref);
void WriteArrayElement(EngineState& s, const ArrayRef& ref, int32_t value);
ArrayRecord* FindArray(EngineState& s, int32_t number);
// Clamps every variable that has an upper bound.
void ApplyIntLimits(EngineState& s);

// Variable targets of commands: the cursor is on '%' or '$'. Reads the number term after it and
// checks the range with the usual messages.
int32_t ReadNumVarNumber(EngineState& s);  // after '%'
int32_t ReadStrVarNumber(EngineState& s);  // after '$'
