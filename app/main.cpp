/*
 * Calls EnterDataFolder first, then runs WinMain and returns its result as the program's exit
 * code.
 */
#include "data_folder.h"
#include "game.h"

int main() {
  EnterDataFolder();
  return WinMain();
}
