/*
 * Text gathers in the current page until a commit moves it, with its tag, to the back of two
 * deques. These are pushed and trimmed together, so one index fits both, and page_count follows
 * their length. Queries count back from the newest page.
 */
#include "text/history_log.h"

#include <algorithm>

#include "app/engine_state.h"
#include "platform/sjis.h"

namespace {

// The longest front of the bytes that fits in `room` without splitting a two-byte character, so
// that a full page or tag never ends in a lone lead byte.
size_t WholeCharacters(std::string_view bytes, size_t room) {
  if (bytes.size() <= room) return bytes.size();
  size_t n = 0;
  while (n < room) {
    // A lead byte that ends the input counts as one byte. With room 3 and two two-byte characters,
    // the result is 2.
    const size_t step = IsSjisLeadByte(static_cast<unsigned char>(bytes[n])) && n + 1 < bytes.size() ? 2 : 1;
    if (n + step > room) break;
    n += step;
  }
  return n;
}

}  // namespace

void AppendHistory(EngineState& s, std::string_view bytes) {
  HistoryLog& h = s.history;
  if (!h.recording) return;
  // The min keeps the unsigned subtraction from wrapping when the page is already over the limit.
  const size_t room = kMaxHistoryPageBytes - std::min(kMaxHistoryPageBytes, h.current.size());
  h.current.append(bytes.substr(0, WholeCharacters(bytes, room)));
  h.committed = 0;
}

void CommitHistoryPage(EngineState& s) {
  HistoryLog& h = s.history;
  // A tag without text is not committed; it waits for the text that follows.
  if (!h.recording || h.current.empty() || h.committed) return;
  h.committed = 1;
  h.pages.push_back(h.current);
  h.tags.push_back(h.current_tag);
  h.current.clear();
  h.current_tag.clear();
  h.tag_set = 0;
  ++h.page_count;
  // A lowered limit takes effect here, at the next commit. With a limit of 0 or less, even the
  // page just added is dropped.
  while (h.page_count > std::max(h.max_pages, 0) && !h.pages.empty()) {
    h.pages.pop_front();
    h.tags.pop_front();
    --h.page_count;
  }
}

void SetHistoryTag(EngineState& s, std::string_view tag) {
  HistoryLog& h = s.history;
  // The tag is replaced, not extended, and is set even while recording is off.
  h.current_tag.assign(tag.substr(0, WholeCharacters(tag, kMaxHistoryTagBytes)));
  h.tag_set = 1;
  h.committed = 0;
}

void ClearHistory(EngineState& s) {
  HistoryLog& h = s.history;
  h.pages.clear();
  h.tags.clear();
  h.page_count = 0;
  h.current.clear();
  h.current_tag.clear();
  h.tag_set = 0;
  h.committed = 0;
}

namespace {

const std::string* PageOf(const std::deque<std::string>& list, const std::string& current, int32_t count, int32_t i) {
  if (i == 0) return &current;
  if (i < 0 || i > count || static_cast<size_t>(i) > list.size()) return nullptr;
  // With 5 pages, i = 1 gives index 4, the newest, and i = 5 gives index 0. The pointer refers
  // into the log, so copy the text before changing the log.
  return &list[list.size() - static_cast<size_t>(i)];
}

}  // namespace

const std::string* HistoryPageText(const EngineState& s, int32_t i) {
  const HistoryLog& h = s.history;
  return PageOf(h.pages, h.current, h.page_count, i);
}

const std::string* HistoryPageTag(const EngineState& s, int32_t i) {
  const HistoryLog& h = s.history;
  return PageOf(h.tags, h.current_tag, h.page_count, i);
}

void ResetHistoryForCycle(EngineState& s) { s.history.max_pages = 16; }

void ResetHistoryForExecution(EngineState& s) {
  ClearHistory(s);
  s.history.recording = 1;
}
