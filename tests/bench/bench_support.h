// Shared pieces of the benchmarks: the headless kit, one play frame in the stage loop's order,
// and a count of heap allocations.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// Starts the kit headless once for the whole run (frames are not paced, waits are virtual) with
// the back buffer as the target and the call log off.
void StartHeadlessKit();

// True when the working directory holds the game's data (make bench runs from data/); otherwise
// the benchmark is marked as skipped with a message.
bool NeedGameData(benchmark::State& state);

// A player that keeps shooting: the cursor on the first enemy inside the player area (else the
// middle of the field), the left button pressed every other frame.
void ScriptPlayer(int frame);

// The yardstick of the frame benchmarks: every pixel of an 800 x 512 screen (a buffer of the
// benchmarks' own, not the kit's) written once with the colour.
void WriteEveryPixel(std::uint32_t colour);

// Heap allocations made by the calling thread between the two calls (every malloc, calloc,
// realloc and aligned allocation of the process goes through the counter). Not counted in a
// sanitizer build, where AllocationsCounted() is false and the count stays 0.
bool AllocationsCounted();
void StartCountingAllocations();
long StopCountingAllocations();
