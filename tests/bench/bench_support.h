// Shared pieces of the benchmarks: the headless kit, one play frame in the stage loop's order,
// and a count of heap allocations.
#pragma once

#include <benchmark/benchmark.h>

// Starts the kit headless once for the whole run (frames are not paced, waits are virtual) with
// the back buffer as the target and the call log off.
void StartHeadlessKit();

// True when the working directory holds the game's data (make bench runs from data/); otherwise
// the benchmark is marked as skipped with a message.
bool NeedGameData(benchmark::State& state);

// Heap allocations made by the calling thread between the two calls (every malloc, calloc,
// realloc and aligned allocation of the process goes through the counter). Not counted in a
// sanitizer build, where AllocationsCounted() is false and the count stays 0.
bool AllocationsCounted();
void StartCountingAllocations();
long StopCountingAllocations();
