/*
 * Picks the base seeds for a storm test and derives each run's seed from them.
 */
#include "support/storm_seeds.h"

#include <cstdio>
#include <cstdlib>
#include <random>

StormSeeds ChooseStormSeeds(const char* storm, unsigned fixed) {
  if (const char* replay = std::getenv("ZEN_STORM_SEED"))
    return StormSeeds{{static_cast<unsigned>(std::strtoul(replay, nullptr, 10))}, true};
  const unsigned drawn = std::random_device{}();
  std::printf("%s: fixed seed %u, random seed %u (ZEN_STORM_SEED=N replays a failing run's seed)\n", storm, fixed,
              drawn);
  // Flushed at once, so that the seed is already out if the storm crashes.
  std::fflush(stdout);
  return StormSeeds{{fixed, drawn}, false};
}

// Base 100 gives run 3 the seed 103, but 100 in a replay.
unsigned StormSeed(const StormSeeds& seeds, unsigned base, unsigned run) { return seeds.Replay ? base : base + run; }
