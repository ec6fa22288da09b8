/*
 * Reads the system clock once and formats that one instant, so the seconds and the milliseconds in
 * the text belong together.
 */
#include "engine/services/detail/Timestamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine::detail {

std::string Timestamp(Clock clock) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The time_t counts whole seconds, so the fraction is taken from the same instant: 1250 ms since
  // the epoch leaves 250.
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  const bool utc = clock == Clock::Utc;
  if (utc)
    gmtime_r(&seconds, &tm);
  else
    localtime_r(&seconds, &tm);
  char buf[96];  // room for any int the compiler imagines in tm
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d.%03d%s", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, utc ? 'T' : ' ', tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(millis), utc ? "Z" : "");
  return buf;
}

}  // namespace engine::detail
