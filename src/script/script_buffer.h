#pragma once
// The joined script text and the read cursor into it.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/large_buffer.h"
#include "script/statement_cache.h"

struct EngineState;

constexpr int32_t kScriptFileCount = 100;
constexpr int32_t kScriptSpareBytes = 2048;
constexpr int32_t kPluginAreaOffsetFromEnd = 512;  // PluginCommandArea starts at S + 512
// The largest script S: offsets into the buffer, spare area included, are signed 32-bit.
constexpr int64_t kMaxScriptBytes = INT32_MAX - kScriptSpareBytes;

// The allocator of the script bytes: growing the buffer leaves the new bytes as they are (the
// loader reads the files over them and zeroes only the rest), and a large buffer is a mapping of
// its own (platform/large_buffer.h).
template <class T>
struct ScriptByteAllocator {
  using value_type = T;
  ScriptByteAllocator() = default;
  template <class U>
  ScriptByteAllocator(const ScriptByteAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBufferMinBytes) {
      if (void* p = AllocateLargeBuffer(bytes)) return static_cast<T*>(p);
      throw std::bad_alloc();
    }
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBufferMinBytes) FreeLargeBuffer(p, bytes);
    else ::operator delete(p);
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;  // default-initialised: left as is
    else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const ScriptByteAllocator<U>&) const { return true; }
};
using ScriptBytes = std::vector<char, ScriptByteAllocator<char>>;

struct ScriptBuffer {
  ScriptBytes bytes;           // S + 2048 bytes; text, NUL at `length`, spare area
  int32_t length = 0;                // L
  int32_t plugin_area_offset = 0;    // S + 512
  int32_t file_end[kScriptFileCount] = {};  // FileEndTable
  int32_t text_script_flag = 0;      // TextScriptFlag
  int32_t cursor = 0;                // ScriptCursor
  int32_t term_nesting = 0;          // terms being read inside other terms (TermNesting)
  StatementCache cache;              // decoded items by offset, valid while the bytes stay as they are
};

// Scrambled-script keys: every byte of "morvtxt.zat" / "morvtxt.dat" is XOR-ed with these.
constexpr unsigned char kScrambleKeyZat = 0x5A;
constexpr unsigned char kScrambleKeyDat = 0x84;

void LoadScript(EngineState& s);
// Every change to the script bytes after loading goes through here, so that nothing decoded
// from the old bytes is used again.
void WriteScriptBytes(ScriptBuffer& b, int32_t offset, const char* data, int32_t count);
// Copies a command (at most 1535 bytes, NUL-terminated) into PluginCommandArea; the offset of
// its first byte, where the cursor is put to run it.
int32_t WritePluginCommandArea(ScriptBuffer& b, const std::string& command);
void ReadConfig(EngineState& s);

// Byte at the cursor (the buffer always ends in NUL plus spare bytes, so this never overruns).
inline unsigned char CursorByte(const ScriptBuffer& b) { return static_cast<unsigned char>(b.bytes[b.cursor]); }
