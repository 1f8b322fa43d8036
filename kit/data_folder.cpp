/*
 * Finds the folder that holds the game's data and makes it the working folder. FindDataFolder
 * tries the working folder, then data/ beside the program, then data/ in the program folder's
 * parent. The first one holding any game subfolder wins, and every folder tried is recorded.
 * EnterDataFolder feeds it the current path and the resolved program path, then changes folder or
 * reports on stderr.
 */
#include "data_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HoldsGameFiles(const fs::path& folder) {
  for (const char* name : {"DATA", "DATA2", "DATA3", "MAP", "MUSIC"}) {
    std::error_code error;
    // An is_directory error, such as permission denied, returns false here, so that name counts as
    // absent.
    if (fs::is_directory(folder / name, error)) return true;
  }
  return false;
}

}  // namespace

DataFolderSearch FindDataFolder(const std::string& working, const std::string& program) {
  DataFolderSearch search;
  std::vector<fs::path> candidates = {fs::path(working)};
  if (!program.empty()) {
    const fs::path programFolder = fs::path(program).parent_path();
    candidates.push_back(programFolder / "data");
    candidates.push_back(programFolder.parent_path() / "data");
  }
  for (const fs::path& folder : candidates) {
    // Recorded before the test, so a failed search still lists every folder tried.
    search.looked.push_back(folder.lexically_normal().string());
    if (HoldsGameFiles(folder)) {
      search.found = true;
      search.folder = search.looked.back();
      break;
    }
  }
  return search;
}

void EnterDataFolder() {
  std::error_code error;
  const fs::path working = fs::current_path(error);
  // The program's own file, symbolic links resolved: a link to build/velkorand still finds the
  // data of the tree that built it.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // When read_symlink fails, the program path is empty and only the working folder is searched.
  const DataFolderSearch search = FindDataFolder(working.string(), error ? std::string() : program.string());
  if (search.found) {
    // Both sides are normalized, so the same folder in another spelling causes no folder change.
    if (search.folder == working.lexically_normal().string()) return;
    fs::current_path(search.folder, error);
    if (!error) return;
    std::fprintf(stderr, "velkorand: cannot work in the game's folder %s (%s)\n", search.folder.c_str(),
                 error.message().c_str());
    return;
  }
  std::string looked;
  for (size_t i = 0; i < search.looked.size(); i++)
    looked += (i == 0 ? "" : i + 1 == search.looked.size() ? " or " : ", ") + search.looked[i];
  std::fprintf(stderr,
               "velkorand: the game's folders (DATA, DATA2, DATA3, MAP, MUSIC) are not in %s; start the "
               "game with `make run` in its source folder\n",
               looked.c_str());
}
