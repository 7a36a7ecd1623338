#pragma once
// Numeric and string variables, arrays, aliases and intlimit bounds.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/name_index.h"

constexpr int32_t kVariableCount = 4096;        // %0 ... %4095, $0 ... $4095
constexpr int32_t kVariableStorage = 4098;      // plus two spare slots never addressed by scripts
constexpr int32_t kMaxArrays = 4096;
constexpr int32_t kMaxArrayDimensions = 20;
constexpr int32_t kMaxAliases = 10000;
constexpr int32_t kDefaultGlobalBoundary = 200;

struct ArrayRecord {
  std::unique_ptr<int32_t[]> storage;
  int32_t element_count = 0;
  int32_t dimension_count = 0;
  int32_t number = 0;
  int32_t max_index[kMaxArrayDimensions] = {};
};

struct NumAlias { std::string name; int32_t value = 0; };
struct StrAlias { std::string name; std::string value; };

struct Variables {
  int32_t num[kVariableStorage] = {};
  std::string str[kVariableStorage];
  int32_t global_boundary = kDefaultGlobalBoundary;  // GlobalBoundary
  int32_t global_save_on = 0;                         // globalon

  std::vector<ArrayRecord> arrays;                             // ArrayTable, declaration order
  std::unordered_map<int32_t, int32_t> array_by_number;        // number -> index into arrays

  std::vector<NumAlias> num_aliases;                           // NumAliasTable
  NameIndex num_alias_by_name;                                 // name -> index
  std::vector<StrAlias> str_aliases;                           // StrAliasTable
  NameIndex str_alias_by_name;

  // IntLimits: upper bound -1 means no limit.
  int32_t limit_lower[kVariableCount];
  int32_t limit_upper[kVariableCount];
  std::vector<int32_t> limited;  // numbers with an upper bound, ascending (ApplyIntLimits visits only these)

  Variables() {
    for (int32_t i = 0; i < kVariableCount; ++i) limit_lower[i] = limit_upper[i] = -1;
  }
};
