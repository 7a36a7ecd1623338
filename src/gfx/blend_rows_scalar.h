#pragma once
// The scalar row blenders (see blend_rows.h); the vector set uses them for the last pixels of a
// row.
#include <cstddef>
#include <cstdint>

void ScalarMasked(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels);
void ScalarMaskedOpacity(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels, uint8_t alpha);
void ScalarPremultiplied(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels);
void ScalarPremultipliedOpacity(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels,
                                uint8_t alpha);
void ScalarOpacity(uint8_t* dst, const uint8_t* src, size_t bytes, uint8_t alpha);
void ScalarTint(uint8_t* dst, int32_t pixels, uint8_t blue, uint8_t green, uint8_t red);
void ScalarCopy(uint8_t* dst, const uint8_t* src, size_t bytes);
