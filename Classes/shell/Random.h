// The game's random source: uniform unsigned 32-bit values. Seeded from the system at start;
// hosts that must replay exactly (headless runs, tests) give it a fixed seed.
#pragma once

#include <cstdint>

uint32_t GameRandom();
void SeedGameRandom(uint32_t seed);
