// The round-trip date text the daily-gift clock is saved in: ISO 8601 with seven fractional digits and the
// zone, "2026-03-02T15:04:05.1234567+01:00" for a local time, a trailing "Z" for UTC and nothing for a time
// of no zone. Reading gives a local time for a text with a zone (converted to this device's zone) and a
// zone-less time otherwise.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock/DateTime.h"

std::string FormatRoundTripDate(DateTime date);
// False (out untouched) when the text is not in the form above or names no real date.
bool ParseRoundTripDate(std::string_view text, DateTime& out);
