// The seeds of the storm tests: a fixed one, the same on every run, so a
// change that breaks it breaks every run; and one drawn afresh and printed,
// so each run also tries something new. ZEN_STORM_SEED=N replays N alone.
#pragma once

#include <vector>

struct StormSeeds {
  std::vector<unsigned> Bases;  // each run's seeds count up from its base
  bool Replay = false;          // every run uses the base itself
};

StormSeeds ChooseStormSeeds(const char* storm, unsigned fixed);
// The seed of the n-th run (from 0) of a base.
unsigned StormSeed(const StormSeeds& seeds, unsigned base, unsigned run);
