#pragma once
// The MV2 archives 00.mv2 ... 99.mv2 and Mv2Index.
#include <cstdint>
#include <optional>
#include <string>

struct EngineState;

struct Mv2Location {
  std::string archive_name;  // "NN.mv2"
  std::string host_path;
  uint64_t position = 0;
  uint32_t size = 0;
};

std::string Mv2ArchiveName(int number);
// Reads the indices of every NN.mv2 present into Mv2Index (a later entry of a name replaces an
// earlier one). A broken index is fatal.
void ReadMv2Indices(EngineState& s);
std::optional<Mv2Location> FindInMv2(EngineState& s, const std::string& name_sjis);
