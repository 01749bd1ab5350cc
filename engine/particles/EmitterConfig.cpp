/*
 * Converts a particle file's text properties into an EmitterConfig and maps its blend factors to a
 * renderer blend mode. A Reader parses each number, holds it to a range and collects remarks,
 * which are logged together at the end. Keys that are missing or unreadable leave the config's
 * defaults in place. The emission rate is worked out after the particle count and lifespan, since
 * it may be derived from them.
 */
#include "engine/particles/EmitterConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kGlZero = 0;
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcAlpha = 771;

// What a file may ask for. Beyond these the game would stall, run out of memory or draw
// particles nobody sees; the game's own files stay far inside them.
struct Range {
    // Both bounds are inclusive.
    float low, high;
};
constexpr int kMaxParticleCount = 2000;
constexpr Range kCount{0, kMaxParticleCount};
constexpr Range kSize{0, 1024};            // points
// Anything below the lower bound is held to -1 and so becomes the special value itself: a finish
// size of -5 means "same as at the start". kDuration works the same way, so a duration of -5 means
// forever.
constexpr Range kSizeOrSame{-1, 1024};     // kSameAsStart allowed
constexpr Range kLength{-4096, 4096};      // points: positions and radii
constexpr Range kSeconds{0, 3600};
constexpr Range kDuration{-1, 3600};       // kDurationForever allowed
constexpr Range kPerSecond{0, 100000};     // particles / s
constexpr Range kMotion{-100000, 100000};  // points / s, points / s^2
constexpr Range kDegrees{-1e6f, 1e6f};
constexpr Range kAny{-1e6f, 1e6f};         // colours (clamped when used), blend factors, switches

// Reads numbers and notes every one the file gave out of range, so one line can name them.
struct Reader {
    // A reference, so the map must outlive the reader.
    const PropertyMap& p;
    std::string dropped;

    // Returns true when `out` was written, which includes a value held to its range. On false
    // `out` is untouched, so the caller's default survives. Text after a leading number is
    // ignored: "12abc" reads as 12.
    bool number(std::string_view key, float& out, Range range) {
        auto it = p.find(key);
        if (it == p.end()) return false;
        const char* text = it->second.c_str();
        char* end = nullptr;
        double value = std::strtod(text, &end);
        if (end == text) {
            // Booleans of the property list arrive as words.
            if (it->second == "true") value = 1.0;
            else if (it->second == "false") value = 0.0;
            else return false;
        }
        // NaN compares false with both bounds, so it would slip through the range check below.
        if (std::isnan(value)) {
            note(key, it->second, "ignored");
            return false;
        }
        if (value < range.low || value > range.high) {
            // Done in double, before the conversion to float, so a value such as 1e300 is brought
            // into float's range first.
            value = std::clamp(value, static_cast<double>(range.low), static_cast<double>(range.high));
            char held[32];
            std::snprintf(held, sizeof held, "held to %g", value);
            note(key, it->second, held);
        }
        out = static_cast<float>(value);
        return true;
    }

    // Goes through float and cuts off the fraction, so "1.9" gives 1. The ranges used with it stay
    // within a million, where float holds every whole number exactly.
    void integer(std::string_view key, int& out, Range range) {
        float value = 0.0f;
        if (number(key, value, range)) out = static_cast<int>(value);
    }

    // Channels are read separately, so a file that gives only some of them keeps the defaults for
    // the rest.
    void color(const std::string& prefix, Color4F& out) {
        number(prefix + "Red", out.r, kAny);
        number(prefix + "Green", out.g, kAny);
        number(prefix + "Blue", out.b, kAny);
        number(prefix + "Alpha", out.a, kAny);
    }

    // Builds one list for the log, such as "maxParticles 5000 held to 2000, speed nan ignored".
    void note(std::string_view key, const std::string& text, const std::string& what) {
        if (!dropped.empty()) dropped += ", ";
        dropped += std::string(key) + " " + text + " " + what;
    }
};

void readString(const PropertyMap& p, std::string_view key, std::string& out) {
    auto it = p.find(key);
    if (it != p.end()) out = it->second;
}

}  // namespace

PropertyMap propertiesFromValueMap(const ValueMap& dictionary) {
    PropertyMap out;
    for (const auto& [key, value] : dictionary) {
        // These have no single text value to hand to the reader.
        if (value.isMap() || value.isVector() || value.isNull()) continue;
        out.emplace(key, value.asString());
    }
    return out;
}

EmitterConfig emitterConfigFromProperties(const PropertyMap& p, std::string_view source) {
    EmitterConfig c;
    Reader r{p, {}};
    r.integer("maxParticles", c.maxParticles, kCount);
    r.number("duration", c.duration, kDuration);
    int emitterType = 0;
    r.integer("emitterType", emitterType, kAny);
    // Any type other than 1, including a missing one, means gravity mode. Likewise, a position
    // type other than 1 or 2 stays Free.
    c.mode = emitterType == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    int positionType = 0;
    r.integer("positionType", positionType, kAny);
    if (positionType == 1) c.positionType = PositionType::Relative;
    if (positionType == 2) c.positionType = PositionType::Grouped;

    r.number("angle", c.angle, kDegrees);
    r.number("angleVariance", c.angleVariance, kDegrees);
    r.number("particleLifespan", c.lifespan, kSeconds);
    r.number("particleLifespanVariance", c.lifespanVariance, kSeconds);
    r.number("sourcePositionx", c.sourcePosition.x, kLength);
    r.number("sourcePositiony", c.sourcePosition.y, kLength);
    r.number("sourcePositionVariancex", c.sourcePositionVariance.x, kLength);
    r.number("sourcePositionVariancey", c.sourcePositionVariance.y, kLength);

    r.number("startParticleSize", c.startSize, kSize);
    r.number("startParticleSizeVariance", c.startSizeVariance, kSize);
    r.number("finishParticleSize", c.finishSize, kSizeOrSame);
    r.number("finishParticleSizeVariance", c.finishSizeVariance, kSize);
    r.number("rotationStart", c.startSpin, kDegrees);
    r.number("rotationStartVariance", c.startSpinVariance, kDegrees);
    r.number("rotationEnd", c.finishSpin, kDegrees);
    r.number("rotationEndVariance", c.finishSpinVariance, kDegrees);

    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    r.color("finishColor", c.finishColor);
    r.color("finishColorVariance", c.finishColorVariance);

    // Kept as raw GL numbers; blendModeForFactors() interprets them.
    r.integer("blendFuncSource", c.blendSource, kAny);
    r.integer("blendFuncDestination", c.blendDestination, kAny);

    r.number("gravityx", c.gravity.gravity.x, kMotion);
    r.number("gravityy", c.gravity.gravity.y, kMotion);
    r.number("speed", c.gravity.speed, kMotion);
    r.number("speedVariance", c.gravity.speedVariance, kMotion);
    r.number("radialAcceleration", c.gravity.radialAccel, kMotion);
    r.number("radialAccelVariance", c.gravity.radialAccelVariance, kMotion);
    r.number("tangentialAcceleration", c.gravity.tangentialAccel, kMotion);
    r.number("tangentialAccelVariance", c.gravity.tangentialAccelVariance, kMotion);

    // The particle starts at the "max" radius and ends at the "min" one, whichever is larger. The
    // range admits -1, so a "minRadius" of -1 reads as kSameAsStart.
    r.number("maxRadius", c.radius.startRadius, kLength);
    r.number("maxRadiusVariance", c.radius.startRadiusVariance, kLength);
    r.number("minRadius", c.radius.endRadius, kLength);
    r.number("minRadiusVariance", c.radius.endRadiusVariance, kLength);
    r.number("rotatePerSecond", c.radius.rotatePerSecond, kDegrees);
    r.number("rotatePerSecondVariance", c.radius.rotatePerSecondVariance, kDegrees);

    readString(p, "textureFileName", c.textureFileName);
    readString(p, "textureImageData", c.textureImageData);

    // Without a positive rate in the file, the cap is spread over one lifespan: 100 particles
    // living 2 seconds give 50 per second. A lifespan of 0 gives rate 0, which avoids the division
    // and means nothing is emitted. The derived rate needs its own limit: 2000 particles living
    // 0.001 seconds would give 2000000, held to 100000.
    if (!r.number("emissionRate", c.emissionRate, kPerSecond) || c.emissionRate <= 0.0f) {
        c.emissionRate = c.lifespan > 0.0f ? static_cast<float>(c.maxParticles) / c.lifespan : 0.0f;
        c.emissionRate = std::min(c.emissionRate, kPerSecond.high);
    }
    if (!r.dropped.empty()) {
        std::string name = source.empty() ? std::string("(in memory)") : std::string(source);
        log("Particle file %s: out of range: %s", name.c_str(), r.dropped.c_str());
    }
    return c;
}

// A destination of ONE is additive whatever the source. The pair 0, 771 erases; every other pair,
// such as 1, 771 or 770, 771, falls back to Over.
BlendMode blendModeForFactors(int source, int destination) {
    if (destination == kGlOne) return BlendMode::Additive;
    if (source == kGlZero && destination == kGlOneMinusSrcAlpha) return BlendMode::Erase;
    return BlendMode::Over;
}

}  // namespace engine
