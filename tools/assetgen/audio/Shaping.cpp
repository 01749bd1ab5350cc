/*
 * Edits interleaved float samples in memory: mixing, cutting, fading, looping, measuring and
 * levelling. Times arrive in seconds and are turned into whole frames by one shared rounding
 * helper, so lengths agree between functions. Trimming measures the peak and then cuts; levelling
 * combines the gated loudness with the peak. The random source stands apart and keeps its own
 * state.
 */
#include "audio/Shaping.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Rounds to the nearest frame, so 0.02 s at 44100 Hz gives 882; negative times count as zero.
size_t framesFor(double seconds, int rate) { return static_cast<size_t>(std::lround(std::max(0.0, seconds) * rate)); }

}  // namespace

Audio silence(double seconds, int channels) {
    Audio a;
    a.channels = channels;
    a.samples.assign(framesFor(seconds, a.rate) * static_cast<size_t>(channels), 0.0f);
    return a;
}

Audio withChannels(const Audio& in, int channels) {
    if (in.channels == channels) return in;
    Audio out;
    out.rate = in.rate;
    out.channels = channels;
    size_t n = in.frames();
    out.samples.resize(n * static_cast<size_t>(channels));
    for (size_t f = 0; f < n; ++f) {
        float mono = 0.0f;
        for (int c = 0; c < in.channels; ++c) mono += in.at(f, c);
        mono /= static_cast<float>(in.channels);
        // Output channels beyond the input's repeat its last one; averaging happens only when the
        // target is mono.
        for (int c = 0; c < channels; ++c) out.at(f, c) = in.channels == 1 || channels == 1 ? mono : in.at(f, std::min(c, in.channels - 1));
    }
    return out;
}

void mixInto(Audio& dst, const Audio& src, double at, float gain) {
    // The converted copy also keeps the source intact if `src` is `dst` itself and the resize
    // below moves its samples. Rates are not converted, so both sounds must share one.
    Audio s = withChannels(src, dst.channels);
    size_t start = framesFor(at, dst.rate);
    size_t need = (start + s.frames()) * static_cast<size_t>(dst.channels);
    // Growth happens even at zero gain, so mixing in silence pads `dst` to a minimum length.
    if (dst.samples.size() < need) dst.samples.resize(need, 0.0f);
    size_t offset = start * static_cast<size_t>(dst.channels);
    for (size_t i = 0; i < s.samples.size(); ++i) dst.samples[offset + i] += gain * s.samples[i];
}

Audio cut(const Audio& in, double start, double length) {
    Audio out;
    out.rate = in.rate;
    out.channels = in.channels;
    // Clamping both ends makes a start past the end yield an empty sound.
    size_t from = std::min(framesFor(start, in.rate), in.frames());
    size_t to = std::min(from + framesFor(length, in.rate), in.frames());
    out.samples.assign(in.samples.begin() + static_cast<long>(from * static_cast<size_t>(in.channels)),
                       in.samples.begin() + static_cast<long>(to * static_cast<size_t>(in.channels)));
    return out;
}

void fadeEdges(Audio& a, double in, double out) {
    size_t n = a.frames();
    size_t fi = std::min(framesFor(in, a.rate), n);
    size_t fo = std::min(framesFor(out, a.rate), n);
    for (size_t f = 0; f < fi; ++f) {
        // With four fade frames the gains are 0, 0.15, 0.5 and 0.85; full level comes on the frame
        // after. Where the two fades overlap, their gains multiply.
        float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(f) / static_cast<double>(fi)));
        for (int c = 0; c < a.channels; ++c) a.at(f, c) *= g;
    }
    for (size_t k = 0; k < fo; ++k) {
        // k counts back from the last frame, which ends at exactly zero.
        float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(k) / static_cast<double>(fo)));
        for (int c = 0; c < a.channels; ++c) a.at(n - 1 - k, c) *= g;
    }
}

void trimQuiet(Audio& a, double thresholdDb, double pad) {
    float limit = peakOf(a) * static_cast<float>(dbToGain(thresholdDb));
    size_t n = a.frames();
    size_t first = n, last = 0;
    for (size_t f = 0; f < n; ++f) {
        for (int c = 0; c < a.channels; ++c) {
            if (std::fabs(a.at(f, c)) > limit) {
                first = std::min(first, f);
                last = f;
            }
        }
    }
    // No frame rose above the limit, as in pure silence: the sound stays whole.
    if (first >= n) return;
    size_t p = framesFor(pad, a.rate);
    // Compared before subtracting because an unsigned difference below zero would wrap to a huge
    // index.
    first = first > p ? first - p : 0;
    last = std::min(n - 1, last + p);
    a = cut(a, static_cast<double>(first) / a.rate, static_cast<double>(last - first + 1) / a.rate);
}

void foldLoop(Audio& a, double loopSeconds) {
    size_t loop = std::min(framesFor(loopSeconds, a.rate), a.frames());
    size_t extra = a.frames() - loop;
    // The fade can use no more than the surplus, and at most half the loop. A 2.35 s sound folded
    // to 2 s fades over 0.35 s; with no surplus nothing is blended.
    size_t fade = std::min(extra, loop / 2);
    for (size_t f = 0; f < fade; ++f) {
        double t = (static_cast<double>(f) + 0.5) / static_cast<double>(fade);
        float in = static_cast<float>(std::sin(0.5 * kPi * t));
        float out = static_cast<float>(std::cos(0.5 * kPi * t));
        // Frame 0 becomes almost entirely frame `loop`, the natural successor of the last frame
        // kept. The squares of the two gains sum to 1, which holds the power steady for unrelated
        // material such as noise.
        for (int c = 0; c < a.channels; ++c) a.at(f, c) = a.at(f, c) * in + a.at(loop + f, c) * out;
    }
    a.samples.resize(loop * static_cast<size_t>(a.channels));
}

float peakOf(const Audio& a) {
    float p = 0.0f;
    for (float v : a.samples) p = std::max(p, std::fabs(v));
    return p;
}

double gatedRms(const Audio& a) {
    size_t block = framesFor(0.02, a.rate) * static_cast<size_t>(a.channels);
    double gate = dbToGain(-45.0);
    double sum = 0.0;
    size_t count = 0;
    for (size_t start = 0; start < a.samples.size(); start += block) {
        size_t end = std::min(a.samples.size(), start + block);
        double s = 0.0;
        for (size_t i = start; i < end; ++i) s += static_cast<double>(a.samples[i]) * a.samples[i];
        double rms = std::sqrt(s / static_cast<double>(end - start));
        // Energy and sample count grow together, so a shorter final block weighs only by its
        // length.
        if (rms > gate) {
            sum += s;
            count += end - start;
        }
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

void normalise(Audio& a, double targetRmsDb, double peakLimitDb) {
    double rms = gatedRms(a);
    float peak = peakOf(a);
    if (rms <= 0.0 || peak <= 0.0f) return;
    // The smaller gain wins. With RMS 0.05, peak 0.5, target -20 dB and limit -6 dB, the choices
    // are 2.0 and about 1.0, so the peak decides.
    double gain = std::min(dbToGain(targetRmsDb) / rms, dbToGain(peakLimitDb) / peak);
    for (float& v : a.samples) v = static_cast<float>(v * gain);
}

double seamRatio(const Audio& a) {
    size_t n = a.frames();
    if (n < 2) return 0.0;
    std::vector<float> steps;
    steps.reserve(n);
    for (size_t f = 0; f + 1 < n; ++f) {
        float d = 0.0f;
        for (int c = 0; c < a.channels; ++c) d = std::max(d, std::fabs(a.at(f + 1, c) - a.at(f, c)));
        steps.push_back(d);
    }
    // For 2000 steps this is index 1998, the second largest; up to 1000 steps it is the largest.
    size_t k = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
    // The floor avoids dividing by zero when the sound is constant.
    float typical = std::max(steps[k], 1e-6f);
    float seam = 0.0f;
    for (int c = 0; c < a.channels; ++c) seam = std::max(seam, std::fabs(a.at(0, c) - a.at(n - 1, c)));
    return seam / typical;
}

double Random::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Keeps the top 53 bits and divides by 2^53, so each value fits a double exactly and 1.0 is
    // never reached.
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
}

}  // namespace audiogen
