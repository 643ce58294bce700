#include "game/round/random.h"

#include <random>

namespace {
std::mt19937 generator;
}  // namespace

void SeedRandom(std::uint32_t seed) {
  generator.seed(seed);
}

int Random(int n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(generator);
}
