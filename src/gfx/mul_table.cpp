/*
 * Builds the blend table with constexpr loops; constinit makes the build fail if run-time
 * initialisation were needed.
 */
#include "gfx/mul_table.h"

namespace {

constexpr MulTable BuildMulTable() {
  MulTable table{};
  for (uint32_t i = 0; i < 256; ++i) {
    for (uint32_t j = 0; j < 256; ++j) table[i * 256 + j] = static_cast<uint8_t>(i * j / 255);
  }
  return table;
}

}  // namespace

constinit const MulTable kMulTable = BuildMulTable();
