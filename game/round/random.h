// The round's random numbers: uniform integers for the CPU frog's decisions
// and the bugs' spawning, from a generator each round holds. The round loop
// seeds it from the time of day at the start of every round; tests seed it
// themselves.
#pragma once

#include <cstdint>
#include <random>

struct RandomSource {
  std::mt19937 generator;
};

void SeedRandom(RandomSource& source, std::uint32_t seed);
// A uniform integer 0..n-1 (0 when n is 1 or less).
int Random(RandomSource& source, int n);
