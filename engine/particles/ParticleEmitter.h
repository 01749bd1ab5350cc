// The simulation of one particle emitter, without drawing: emission by rate and cap, life,
// gravity and radius motion, colour, size and spin interpolation, duration stop and reset.
//
// Particle positions are in emitter space (points, y up, origin at the emitter node's anchor).
// Each particle also keeps the reference point it was born at (see ParticleSystem), so free and
// relative particles can stay behind when the emitter moves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/particles/EmitterConfig.h"

namespace engine {

// A small deterministic generator (PCG32). Every emitter owns one, so a run replayed with the
// same seeds draws the same particles.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 1);
    uint32_t next();
    float minusOneToOne();  // uniform in [-1, 1]

    // Seeds handed to new emitters come from a process-wide sequence; headless runs and tests
    // restart it for reproducible pictures.
    static void restartSeedSequence(uint64_t seed);
    static uint64_t nextSeed();

private:
    uint64_t state_;
};

struct Particle {
    Vec2 position;          // emitter space, points
    Vec2 birthReference;    // the emitter's reference point when born (space set by the owner)
    Color4F color;
    Color4F colorPerSecond;
    float size = 0.0f;
    float sizePerSecond = 0.0f;
    float rotation = 0.0f;  // degrees clockwise
    float rotationPerSecond = 0.0f;
    float timeToLive = 0.0f;

    // Gravity mode.
    Vec2 velocity;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;

    // Radius mode.
    float angle = 0.0f;     // radians counter-clockwise
    float anglePerSecond = 0.0f;
    float radius = 0.0f;
    float radiusPerSecond = 0.0f;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(EmitterConfig config = {}, uint64_t seed = ParticleRandom::nextSeed());

    const EmitterConfig& config() const { return config_; }

    // The cap on live particles. Lowering it below the live count drops the excess at once.
    void setTotalParticles(int total);
    int totalParticles() const { return config_.maxParticles; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float duration() const { return config_.duration; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType positionType() const { return config_.positionType; }

    // Kills every particle and emits anew from the start of the duration.
    void reset();
    // Stops emitting; the particles already out live out their lives.
    void stop();
    // Emitting (not stopped and the duration not over).
    bool isActive() const { return active_; }
    // Emitting, or particles still alive.
    bool isRunning() const { return active_ || !particles_.empty(); }

    // Advances by `dt` seconds. New particles record `reference` as their birth reference.
    void update(float dt, Vec2 reference = {});

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float elapsed() const { return elapsed_; }

private:
    void emitOne(Vec2 reference);

    EmitterConfig config_;
    ParticleRandom random_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
};

}  // namespace engine
