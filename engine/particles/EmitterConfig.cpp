#include "engine/particles/EmitterConfig.h"

#include <cstdlib>

namespace engine {

namespace {

constexpr int kGlZero = 0;
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcAlpha = 771;

bool readNumber(const PropertyMap& p, std::string_view key, float& out) {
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
    out = static_cast<float>(value);
    return true;
}

void readInt(const PropertyMap& p, std::string_view key, int& out) {
    float value = 0.0f;
    if (readNumber(p, key, value)) out = static_cast<int>(value);
}

void readColor(const PropertyMap& p, const std::string& prefix, Color4F& out) {
    readNumber(p, prefix + "Red", out.r);
    readNumber(p, prefix + "Green", out.g);
    readNumber(p, prefix + "Blue", out.b);
    readNumber(p, prefix + "Alpha", out.a);
}

void readString(const PropertyMap& p, std::string_view key, std::string& out) {
    auto it = p.find(key);
    if (it != p.end()) out = it->second;
}

}  // namespace

PropertyMap propertiesFromValueMap(const ValueMap& dictionary) {
    PropertyMap out;
    for (const auto& [key, value] : dictionary) {
        if (value.isMap() || value.isVector() || value.isNull()) continue;
        out.emplace(key, value.asString());
    }
    return out;
}

EmitterConfig emitterConfigFromProperties(const PropertyMap& p) {
    EmitterConfig c;
    readInt(p, "maxParticles", c.maxParticles);
    if (c.maxParticles < 0) c.maxParticles = 0;
    readNumber(p, "duration", c.duration);
    int emitterType = 0;
    readInt(p, "emitterType", emitterType);
    c.mode = emitterType == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    int positionType = 0;
    readInt(p, "positionType", positionType);
    if (positionType == 1) c.positionType = PositionType::Relative;
    if (positionType == 2) c.positionType = PositionType::Grouped;

    readNumber(p, "angle", c.angle);
    readNumber(p, "angleVariance", c.angleVariance);
    readNumber(p, "particleLifespan", c.lifespan);
    readNumber(p, "particleLifespanVariance", c.lifespanVariance);
    readNumber(p, "sourcePositionx", c.sourcePosition.x);
    readNumber(p, "sourcePositiony", c.sourcePosition.y);
    readNumber(p, "sourcePositionVariancex", c.sourcePositionVariance.x);
    readNumber(p, "sourcePositionVariancey", c.sourcePositionVariance.y);

    readNumber(p, "startParticleSize", c.startSize);
    readNumber(p, "startParticleSizeVariance", c.startSizeVariance);
    readNumber(p, "finishParticleSize", c.finishSize);
    readNumber(p, "finishParticleSizeVariance", c.finishSizeVariance);
    readNumber(p, "rotationStart", c.startSpin);
    readNumber(p, "rotationStartVariance", c.startSpinVariance);
    readNumber(p, "rotationEnd", c.finishSpin);
    readNumber(p, "rotationEndVariance", c.finishSpinVariance);

    readColor(p, "startColor", c.startColor);
    readColor(p, "startColorVariance", c.startColorVariance);
    readColor(p, "finishColor", c.finishColor);
    readColor(p, "finishColorVariance", c.finishColorVariance);

    readInt(p, "blendFuncSource", c.blendSource);
    readInt(p, "blendFuncDestination", c.blendDestination);

    readNumber(p, "gravityx", c.gravity.gravity.x);
    readNumber(p, "gravityy", c.gravity.gravity.y);
    readNumber(p, "speed", c.gravity.speed);
    readNumber(p, "speedVariance", c.gravity.speedVariance);
    readNumber(p, "radialAcceleration", c.gravity.radialAccel);
    readNumber(p, "radialAccelVariance", c.gravity.radialAccelVariance);
    readNumber(p, "tangentialAcceleration", c.gravity.tangentialAccel);
    readNumber(p, "tangentialAccelVariance", c.gravity.tangentialAccelVariance);

    readNumber(p, "maxRadius", c.radius.startRadius);
    readNumber(p, "maxRadiusVariance", c.radius.startRadiusVariance);
    readNumber(p, "minRadius", c.radius.endRadius);
    readNumber(p, "minRadiusVariance", c.radius.endRadiusVariance);
    readNumber(p, "rotatePerSecond", c.radius.rotatePerSecond);
    readNumber(p, "rotatePerSecondVariance", c.radius.rotatePerSecondVariance);

    readString(p, "textureFileName", c.textureFileName);
    readString(p, "textureImageData", c.textureImageData);

    if (!readNumber(p, "emissionRate", c.emissionRate) || c.emissionRate <= 0.0f) {
        c.emissionRate = c.lifespan > 0.0f ? static_cast<float>(c.maxParticles) / c.lifespan : 0.0f;
    }
    return c;
}

BlendMode blendModeForFactors(int source, int destination) {
    if (destination == kGlOne) return BlendMode::Additive;
    if (source == kGlZero && destination == kGlOneMinusSrcAlpha) return BlendMode::Erase;
    return BlendMode::Over;
}

}  // namespace engine
