// The folder the program works in. The game reads its files by paths relative to the working
// folder; started from elsewhere (say ./build/velkorand from the source folder), the program
// looks for its data beside itself before the game starts.
#pragma once

#include <string>
#include <vector>

struct DataFolderSearch {
  bool found = false;
  std::string folder;               // where to work, when found
  std::vector<std::string> looked;  // every folder looked in, in order
};

// A folder holds the game's files when it has any of the game's folders (DATA, DATA2, DATA3,
// MAP, MUSIC). The working folder is kept when it does, however few files it holds, so that a
// folder made for the game (a test's, say) is read as it stands and its gaps fail as they
// should; otherwise the data/ folder in the program's own folder, then in its parent (the
// source tree that built build/velkorand). An empty program path looks in the working folder
// alone.
DataFolderSearch FindDataFolder(const std::string& working, const std::string& program);

// For main, before the game starts: changes to the folder found, or says on stderr in one line
// where it looked and how to start the game. The game goes on either way.
void EnterDataFolder();
