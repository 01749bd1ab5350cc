// Sound as the generator handles it between the external tools: float samples, interleaved by
// channel, full scale ±1. Files in and out are RIFF WAVE.
#pragma once

#include <string>
#include <vector>

namespace audiogen {

constexpr int kRate = 44100;  // every sound the game plays is stored at this rate

struct Audio {
    int rate = kRate;
    int channels = 1;
    std::vector<float> samples;  // frames * channels

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    float& at(size_t frame, int channel) { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]; }
    float at(size_t frame, int channel) const { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]; }
};

// Reads 16/24/32-bit integer or 32-bit float WAVE (plain or extensible). False on anything else.
bool readWav(const std::string& path, Audio& out, std::string& error);

// Writes 16-bit PCM, rounding to the nearest step (no dither, so the bytes are repeatable).
bool writeWav16(const std::string& path, const Audio& audio);

}  // namespace audiogen
