#pragma once

#include <string>

// Each writes its files under dataDir and returns the number of files it failed to write.
int MakeArt(const std::string& dataDir);     // art/: every image
int MakeAudio(const std::string& dataDir);   // audio/: every sound and music file
int MakeLevels(const std::string& dataDir);  // levels/: tile maps and enemy timetables
