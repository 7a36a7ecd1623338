#pragma once
// Small archives for the lookup tests, laid out by the archive writers (whose bytes the format
// tests check against hand-made ones).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/archive_state.h"
#include "archive/lzss.h"
#include "archive/mv2_format.h"
#include "archive/mva_format.h"

using Files = std::vector<std::pair<std::string, std::string>>;

inline std::string MvaOf(const Files& files, int32_t prefix = 0, bool lzss = false) {
  std::vector<MvaWriteEntry> entries;
  for (const auto& [name, data] : files)
    entries.push_back({name, lzss ? kMvaLzss : kMvaStored, lzss ? EncodeLzss(data) : data, static_cast<uint32_t>(data.size())});
  std::string out, error;
  EXPECT_TRUE(BuildMvaArchive(entries, prefix, out, error)) << error;
  return out;
}

inline std::string Mv2Of(const Files& files) {
  std::vector<Mv2WriteEntry> entries;
  for (const auto& [name, data] : files) entries.push_back({name, data});
  std::string out, error;
  EXPECT_TRUE(BuildMv2Archive(entries, out, error)) << error;
  return out;
}
