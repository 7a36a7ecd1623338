/*
 * Bytes are combined and split by shifts alone, so neither the host's byte order nor the alignment
 * of the pointer matters. The loads need 2 or 4 readable bytes; the puts append to the string.
 */
#pragma once
// Fixed-width fields of the engine's file formats, read from and appended to byte strings in an
// explicit byte order, whatever the host's.
#include <cstdint>
#include <string>

inline uint16_t LoadLittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLittleEndian32(const uint8_t* p) {
  // Each byte is widened to unsigned first, because shifting a promoted int by 24 could run into
  // its sign bit.
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint16_t LoadBigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t LoadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Bits above the low 16 are dropped: 0x51234 appends 34 12.
inline void PutLittleEndian16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutLittleEndian32(std::string& out, uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
inline void PutBigEndian16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}
inline void PutBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
