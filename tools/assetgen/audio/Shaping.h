// Edits on whole sounds: mixing layers, edges, loops and loudness. Times are seconds.
#pragma once

#include <cstdint>

#include "audio/Wave.h"

namespace audiogen {

Audio silence(double seconds, int channels = 1);

// Mono becomes stereo by copying; stereo becomes mono by averaging.
Audio withChannels(const Audio& in, int channels);

// Adds `src` (converted to dst's channel count) into `dst` from time `at`, growing dst as needed.
void mixInto(Audio& dst, const Audio& src, double at, float gain);

// Keeps [start, start + length) (clamped to the sound).
Audio cut(const Audio& in, double start, double length);

// Raised-cosine fade in over `in` seconds and fade out over `out` seconds at the ends.
void fadeEdges(Audio& a, double in, double out);

// Removes quiet lead-in and tail (below `thresholdDb` under the peak), keeping `pad` seconds.
void trimQuiet(Audio& a, double thresholdDb, double pad);

// Makes a loop of `loopSeconds` from a sound rendered longer than that: the part after the loop
// point is cross-faded (equal power) into the start, so the last sample runs on into the first.
void foldLoop(Audio& a, double loopSeconds);

// Linear peak of all channels, and the RMS of the 20 ms blocks louder than -45 dBFS (what a
// listener hears as the level of a sound with pauses in it).
float peakOf(const Audio& a);
double gatedRms(const Audio& a);

// Scales towards `targetRmsDb` without letting the peak pass `peakLimitDb`.
void normalise(Audio& a, double targetRmsDb, double peakLimitDb);

// How far the step from the last frame to the first exceeds the sound's ordinary step between
// neighbouring frames (the 99.9th percentile of |x[i+1] - x[i]|). Below 1: no click at the seam.
double seamRatio(const Audio& a);

// A small deterministic random source (xorshift), so seeded sounds repeat exactly.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

}  // namespace audiogen
