// The settings of a particle emitter, as particle-design tools write them into a property list.
//
// Emitter space: points, y up, origin at the emitter node's anchor. Direction angles are degrees
// counter-clockwise from +x (as the files write them); spins are degrees clockwise, like node
// rotation. Colours are 0..1 per channel.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/Types.h"
#include "engine/data/Value.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class EmitterMode { Gravity, Radius };

// Where particles live once born. Free: in the world (they stay where they were emitted when
// the emitter or its parents move). Relative: in the emitter's parent (they follow the parent,
// not the emitter's own position). Grouped: in the emitter (they follow it entirely).
enum class PositionType { Free, Relative, Grouped };

// A finish size or end radius equal to this means "same as at the start".
constexpr float kSameAsStart = -1.0f;
// A duration equal to this means "emit forever".
constexpr float kDurationForever = -1.0f;

struct GravitySettings {
    Vec2 gravity;                    // points / s^2
    float speed = 0.0f;              // points / s
    float speedVariance = 0.0f;
    float radialAccel = 0.0f;        // points / s^2, away from the emission centre
    float radialAccelVariance = 0.0f;
    float tangentialAccel = 0.0f;    // points / s^2, counter-clockwise around the centre
    float tangentialAccelVariance = 0.0f;
};

struct RadiusSettings {
    float startRadius = 0.0f;        // points ("maxRadius" in the files)
    float startRadiusVariance = 0.0f;
    float endRadius = 0.0f;          // points ("minRadius"), or kSameAsStart
    float endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;    // degrees / s, counter-clockwise
    float rotatePerSecondVariance = 0.0f;
};

struct EmitterConfig {
    int maxParticles = 0;
    float duration = kDurationForever;  // seconds
    EmitterMode mode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;

    float angle = 0.0f;
    float angleVariance = 0.0f;
    float lifespan = 0.0f;           // seconds
    float lifespanVariance = 0.0f;

    Vec2 sourcePosition;             // emission centre offset, points
    Vec2 sourcePositionVariance;     // half extent of the emission box, points

    float startSize = 0.0f;          // points (the particle quad's width)
    float startSizeVariance = 0.0f;
    float finishSize = kSameAsStart;
    float finishSizeVariance = 0.0f;

    float startSpin = 0.0f;
    float startSpinVariance = 0.0f;
    float finishSpin = 0.0f;
    float finishSpinVariance = 0.0f;

    Color4F startColor;
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor;
    Color4F finishColorVariance{0, 0, 0, 0};

    // Particles per second. Fixed when the file is read: maxParticles / lifespan when the file
    // has none; changing the cap later does not change it.
    float emissionRate = 0.0f;

    // GL blend factors as the file writes them (1 = ONE, 770 = SRC_ALPHA, 771 = 1 - SRC_ALPHA).
    int blendSource = 1;
    int blendDestination = 771;

    GravitySettings gravity;
    RadiusSettings radius;

    std::string textureFileName;
    std::string textureImageData;    // base64 of a gzip or zlib compressed (or plain) PNG
};

// Leaf values of a property-list dictionary as text, by key.
using PropertyMap = std::map<std::string, std::string, std::less<>>;

// The leaf values of a property-list dictionary (nested arrays and dictionaries are left out).
PropertyMap propertiesFromValueMap(const ValueMap& dictionary);

// Reads the usual particle keys; unknown keys are ignored and unreadable numbers keep defaults.
// Numbers beyond what the game can use (a particle count over 2000, a size over 1024 points, a
// life over an hour, ...) are held to the nearest usable value, NaN is ignored, and one log
// line names `source` (the file) and the values it changed.
EmitterConfig emitterConfigFromProperties(const PropertyMap& properties, std::string_view source = {});

// The renderer's blend for a pair of GL blend factors.
BlendMode blendModeForFactors(int source, int destination);

}  // namespace engine
