// The local date and time, taken once per source file for __DATE__ and
// __TIME__.
#pragma once

namespace quorix::platform {

struct LocalTime {
    int year = 0;    // counted from year 0
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime local_time();

}  // namespace quorix::platform
