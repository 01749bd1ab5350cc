/*
 * Draws all values from one shared generator, so seeding it fixes the sequence that follows.
 */
#include "Classes/shell/Random.h"

#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

uint32_t GameRandom() { return static_cast<uint32_t>(generator()()); }

void SeedGameRandom(uint32_t seed) { generator().seed(seed); }
