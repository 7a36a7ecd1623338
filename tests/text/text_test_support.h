#pragma once
// Display text run headless with the synthetic glyphs, and the text window read back.
#include <string>
#include <vector>

#include "app/engine_state.h"
#include "support/engine_harness.h"
#include "text/text_window.h"

// Runs the lines (UTF-8) after *start, followed by end; define_lines go into the define block.
// A player clicks through the waits.
inline GameRun RunText(const std::string& lines, const std::string& define_lines = "", EngineOptions options = {}) {
  options.synthetic_glyphs = true;
  return RunGame({{"0.txt", GameScript(define_lines, lines + "\nend\n")}}, options,
                 options.input_path.empty() ? ClickingPlayer() : "");
}

// The grid of the text window, one string per line: '#' where the TextLayer holds ink on the
// middle row of the cell, '.' elsewhere; lines after the last one with ink are left out.
inline std::vector<std::string> InkedCells(const EngineState& s) {
  const TextWindow& w = s.text.window;
  const int32_t lines = w.vertical_active ? w.columns : w.lines;
  const int32_t cells = w.vertical_active ? w.lines : w.columns;
  std::vector<std::string> out;
  size_t last = 0;
  for (int32_t line = 0; line < lines; ++line) {
    std::string row;
    for (int32_t column = 0; column < cells; ++column) {
      int32_t x = 0, y = 0;
      CellPosition(s, column, line, x, y);
      y += w.glyph_height / 2;
      bool ink = false;
      for (int32_t i = x; i < x + w.glyph_width; ++i)
        ink |= i >= 0 && y >= 0 && i < s.text.layer.width && y < s.text.layer.height && s.text.layer.mask_row(y)[i];
      row.push_back(ink ? '#' : '.');
    }
    if (row.find('#') != std::string::npos) last = out.size() + 1;
    out.push_back(row);
  }
  out.resize(last);
  return out;
}

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
