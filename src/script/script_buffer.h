#pragma once
// The joined script text and the read cursor into it.
#include <cstdint>
#include <vector>

struct EngineState;

constexpr int32_t kScriptFileCount = 100;
constexpr int32_t kScriptSpareBytes = 2048;
constexpr int32_t kPluginAreaOffsetFromEnd = 512;  // PluginCommandArea starts at S + 512
// The largest script S: offsets into the buffer, spare area included, are signed 32-bit.
constexpr int64_t kMaxScriptBytes = INT32_MAX - kScriptSpareBytes;

struct ScriptBuffer {
  std::vector<char> bytes;           // S + 2048 bytes; text, NUL at `length`, spare area
  int32_t length = 0;                // L
  int32_t plugin_area_offset = 0;    // S + 512
  int32_t file_end[kScriptFileCount] = {};  // FileEndTable
  int32_t text_script_flag = 0;      // TextScriptFlag
  int32_t cursor = 0;                // ScriptCursor
  int32_t term_nesting = 0;          // terms being read inside other terms (TermNesting)
};

// Scrambled-script keys: every byte of "morvtxt.zat" / "morvtxt.dat" is XOR-ed with these.
constexpr unsigned char kScrambleKeyZat = 0x5A;
constexpr unsigned char kScrambleKeyDat = 0x84;

void LoadScript(EngineState& s);
void ReadConfig(EngineState& s);

// Byte at the cursor (the buffer always ends in NUL plus spare bytes, so this never overruns).
inline unsigned char CursorByte(const ScriptBuffer& b) { return static_cast<unsigned char>(b.bytes[b.cursor]); }
