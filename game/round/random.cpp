#include "game/round/random.h"

void SeedRandom(RandomSource& source, std::uint32_t seed) {
  source.generator.seed(seed);
}

int Random(RandomSource& source, int n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(source.generator);
}
