// Lets a fuzz target run a reader that may end the process on bad data, and carry on.
#pragma once

// Runs body. Returns true when it ended through exit, with the status in *status; false when it
// returned. Files that it left open when exit came (kit read files and fopen'd ones) are closed;
// a body that returns with a file still open stops the run with a trap.
// Only for the fuzz targets, which link with -Wl,--wrap=exit,--wrap=fopen,--wrap=fclose.
bool RunTrappingExit(void (*body)(), int* status);
