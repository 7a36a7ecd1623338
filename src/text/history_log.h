#pragma once
#include <cstdint>

// HistoryLog: the committed text pages. Only the page count exists so far; the page and tag
// lists arrive with the history view.
struct HistoryLog {
  int32_t page_count = 0;  // number of committed pages
};
