/*
 * Gives the local date and time, or the fixed reading stored by SetLocalClockOverride; one mutex
 * guards that reading for both functions.
 */
#include "platform/local_clock.h"

#include <time.h>

#include <mutex>

namespace {
std::mutex g_override_mutex;
std::optional<LocalDateTime> g_override;
}  // namespace

LocalDateTime LocalClockNow() {
  {
    std::lock_guard<std::mutex> lock(g_override_mutex);
    if (g_override) return *g_override;
  }
  time_t now = time(nullptr);
  struct tm local {};
  LocalDateTime out;
  // If the conversion fails, the default reading goes back, with month and day 0.
  if (localtime_r(&now, &local) == nullptr) return out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  return out;
}

void SetLocalClockOverride(std::optional<LocalDateTime> fixed) {
  std::lock_guard<std::mutex> lock(g_override_mutex);
  g_override = fixed;
}
