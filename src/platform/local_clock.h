#pragma once
// The local date and time (the wall clock in the user's time zone), with a settable override so
// that tests and reproducible runs see a fixed reading.
#include <cstdint>
#include <optional>

struct LocalDateTime {
  int32_t year = 0;    // e.g. 2009
  int32_t month = 0;   // 1 ... 12
  int32_t day = 0;     // 1 ... 31
  int32_t hour = 0;    // 0 ... 23
  int32_t minute = 0;  // 0 ... 59
  int32_t second = 0;  // 0 ... 60 (a leap second)
};

// The override when one is set, else the system clock in the local time zone.
LocalDateTime LocalClockNow();
// Sets a fixed reading returned by every later LocalClockNow; nullopt returns to the system clock.
void SetLocalClockOverride(std::optional<LocalDateTime> fixed);
