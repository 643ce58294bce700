// The round's one random-number generator: uniform integers for the CPU
// frog's decisions and the bugs' spawning. The round loop seeds it from the
// time of day at the start of every round; tests seed it themselves.
#pragma once

#include <cstdint>

void SeedRandom(std::uint32_t seed);
// A uniform integer 0..n-1 (0 when n is 1 or less).
int Random(int n);
