#pragma once
// HistoryLog: the text of the pages shown, page by page. Display text appends every drawn
// character (with a line feed for each line end and the ruby marks kept); a page end commits
// the page with its tag. The history view and the script's page queries read the lists.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

struct EngineState;

constexpr size_t kMaxHistoryPageBytes = 5000;
constexpr size_t kMaxHistoryTagBytes = 255;

struct HistoryLog {
  std::deque<std::string> pages;  // committed pages, oldest first (Shift_JIS)
  std::deque<std::string> tags;   // one tag per committed page
  int32_t page_count = 0;         // number of committed pages
  int32_t committed = 0;          // the current page was committed and nothing was added since
  std::string current;            // the current page as drawn so far
  std::string current_tag;
  int32_t tag_set = 0;
  int32_t recording = 1;          // lookbackon / lookbackoff
  int32_t max_pages = 16;         // maxkaisoupage
};

// Appends to the current page while recording is on (cut at the page's size).
void AppendHistory(EngineState& s, std::string_view bytes);
// Commits the current page and its tag, dropping the oldest page beyond the maximum.
void CommitHistoryPage(EngineState& s);
void SetHistoryTag(EngineState& s, std::string_view tag);
// Empties both lists and the current page.
void ClearHistory(EngineState& s);

// i = 0: the current page as drawn so far (its tag); i >= 1: the i-th newest committed page (1 is
// the newest). Null when there is no such page.
const std::string* HistoryPageText(const EngineState& s, int32_t i);
const std::string* HistoryPageTag(const EngineState& s, int32_t i);

// A new cycle: the maximum pages back to 16 (maxkaisoupage sets it in the define block).
void ResetHistoryForCycle(EngineState& s);
// A new game: both lists and the current page emptied, recording on.
void ResetHistoryForExecution(EngineState& s);
