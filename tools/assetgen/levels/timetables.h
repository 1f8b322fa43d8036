// The two enemy timetables: "DATA2/story.csv" (stages 1 and 2: the frontier, over the lowlands and
// the desert) and "DATA/story.csv" (stage 3: the orbital station).
#pragma once

#include "story.h"

namespace levels {

Timetable FrontierTimetable();
Timetable StationTimetable();

}  // namespace levels
