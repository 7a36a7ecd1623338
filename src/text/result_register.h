#pragma once
// The result register read by getret: a number and a string that commands leave behind.
#include <cstdint>
#include <string>

struct ResultRegister {
  int32_t number = 0;
  std::string text;  // Shift_JIS
};
