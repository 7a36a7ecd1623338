#pragma once
#include <cstdint>

// HistoryLog: the committed text pages.
// TODO(history): the page and tag lists of the history view.
struct HistoryLog {
  int32_t page_count = 0;  // number of committed pages
};
