/*
 * Simulates the particles of one emitter: update() creates those that are due, advances the
 * emitter's clock, then ages and moves the living ones. At birth each particle gets start values
 * and rates of change per second, so later frames need only add rate times dt. Random draws come
 * from the emitter's own generator, so the same seed, settings and sequence of calls give the same
 * particles. reset() starts a run afresh, while stop() ends emission and lets living particles
 * finish.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shared by the whole process and advanced without locking.
uint64_t g_seedSequence = 0x5EED;

Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
            std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)};
}

// Each channel makes its own draw, even when its variance is 0. Braced initialisers are evaluated
// left to right, so the draws come in the order red, green, blue, alpha; keeping that order keeps
// results repeatable for a seed.
Color4F varied(Color4F base, Color4F variance, ParticleRandom& r) {
    return clampColor({base.r + variance.r * r.minusOneToOne(), base.g + variance.g * r.minusOneToOne(),
                       base.b + variance.b * r.minusOneToOne(), base.a + variance.a * r.minusOneToOne()});
}

}  // namespace

// Mixes the seed once, and the discarded next() mixes it again, so the first number used does not
// come straight from the seed.
ParticleRandom::ParticleRandom(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    next();
}

// One step of the PCG32 generator: the state advances linearly, and the output is made from the
// old state by a shift, an xor and a rotation.
uint32_t ParticleRandom::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by `rot`, the top five bits of the old state. The mask turns a left shift of
    // 32, undefined when `rot` is 0, into a shift of 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float ParticleRandom::minusOneToOne() {
    // Dividing by the largest 32-bit value makes both ends reachable: 0 gives -1 and 4294967295
    // gives 1.
    return static_cast<float>(next() / 4294967295.0 * 2.0 - 1.0);
}

void ParticleRandom::restartSeedSequence(uint64_t seed) { g_seedSequence = seed; }

// Returns the value before the increment, so the first seed after restartSeedSequence(s) is s
// itself, then s + 1.
uint64_t ParticleRandom::nextSeed() { return g_seedSequence++; }

ParticleEmitter::ParticleEmitter(EmitterConfig config, uint64_t seed)
    : config_(std::move(config)), random_(seed) {
    // Reads the member because the parameter has been moved from. Reserving the cap up front
    // avoids reallocation while the emitter fills.
    particles_.reserve(static_cast<size_t>(std::max(0, config_.maxParticles)));
}

void ParticleEmitter::setTotalParticles(int total) {
    config_.maxParticles = std::max(0, total);
    // Cuts from the end of the list at once. Removal in update() shuffles the list, so these are
    // not necessarily the youngest particles.
    if (particleCount() > config_.maxParticles) particles_.resize(static_cast<size_t>(config_.maxParticles));
}

// The random generator is not reseeded, so a second run differs from the first.
void ParticleEmitter::reset() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
}

void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0.0f;
}

void ParticleEmitter::emitOne(Vec2 reference) {
    ParticleRandom& r = random_;
    const EmitterConfig& c = config_;
    Particle p;
    // A large variance could make the life negative, so it is held at 0.
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * r.minusOneToOne());
    p.position = {c.sourcePosition.x + c.sourcePositionVariance.x * r.minusOneToOne(),
                  c.sourcePosition.y + c.sourcePositionVariance.y * r.minusOneToOne()};
    p.birthReference = reference;

    // A particle that dies at once still gets finite rates.
    float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;

    Color4F start = varied(c.startColor, c.startColorVariance, r);
    Color4F end = varied(c.finishColor, c.finishColorVariance, r);
    p.color = start;
    // The change per second that takes the particle from start to end over its life: red from 0.2
    // to 0.8 in 2 seconds gives 0.3.
    p.colorPerSecond = {(end.r - start.r) / life, (end.g - start.g) / life,
                        (end.b - start.b) / life, (end.a - start.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * r.minusOneToOne());
    p.size = startSize;
    // The special value is compared exactly, before any variance is added. A particle that keeps
    // its size skips the draw for the end size, so this setting shifts the random numbers that
    // follow.
    if (c.finishSize != kSameAsStart) {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * r.minusOneToOne());
        p.sizePerSecond = (endSize - startSize) / life;
    }

    float startSpin = c.startSpin + c.startSpinVariance * r.minusOneToOne();
    float endSpin = c.finishSpin + c.finishSpinVariance * r.minusOneToOne();
    p.rotation = startSpin;
    p.rotationPerSecond = (endSpin - startSpin) / life;

    float direction = degreesToRadians(c.angle + c.angleVariance * r.minusOneToOne());
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.gravity.speed + c.gravity.speedVariance * r.minusOneToOne();
        p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        p.radialAccel = c.gravity.radialAccel + c.gravity.radialAccelVariance * r.minusOneToOne();
        p.tangentialAccel = c.gravity.tangentialAccel + c.gravity.tangentialAccelVariance * r.minusOneToOne();
    } else {
        float startRadius = c.radius.startRadius + c.radius.startRadiusVariance * r.minusOneToOne();
        p.radius = startRadius;
        if (c.radius.endRadius != kSameAsStart) {
            float endRadius = c.radius.endRadius + c.radius.endRadiusVariance * r.minusOneToOne();
            p.radiusPerSecond = (endRadius - startRadius) / life;
        }
        p.angle = direction;
        p.anglePerSecond = degreesToRadians(c.radius.rotatePerSecond +
                                            c.radius.rotatePerSecondVariance * r.minusOneToOne());
        // Replaces the position drawn above: in radius mode particles start on a circle around the
        // source position, and the position variance has no effect.
        p.position = c.sourcePosition + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt, Vec2 reference) {
    if (dt < 0.0f) dt = 0.0f;
    if (active_ && config_.emissionRate > 0.0f) {
        float interval = 1.0f / config_.emissionRate;
        // Time is not saved up while the emitter is full; otherwise a burst would follow as soon
        // as places became free.
        if (particleCount() < config_.maxParticles) emitCounter_ += dt;
        // A small tolerance so a rate that divides the frame exactly emits on schedule despite
        // float rounding.
        while (particleCount() < config_.maxParticles && emitCounter_ >= interval * 0.9999f) {
            emitOne(reference);
            // The remainder carries over to the next frame. At 50 per second the interval is 0.02,
            // so a frame of 0.05 seconds emits two particles and leaves 0.01.
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the frame that passes the duration still emits. The particles
        // alive now go on moving below.
        if (config_.duration != kDurationForever && config_.duration < elapsed_) stop();
    }

    const EmitterConfig& c = config_;
    // `i` does not advance after a removal, because the particle moved into that slot has yet to
    // be updated. Particles born in this call are also aged and moved by the full dt.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order among particles carries no meaning; swap-remove keeps this O(1).
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.mode == EmitterMode::Gravity) {
            Vec2 fromCentre = p.position - c.sourcePosition;
            float length = fromCentre.length();
            // A particle exactly at the centre has no outward direction; the zero vector avoids
            // dividing by zero and leaves gravity alone to act.
            Vec2 radial = length > 0.0f ? fromCentre / length : Vec2{};
            // The radial direction turned a quarter circle counter-clockwise: (1, 0) becomes (0,
            // 1).
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity.gravity;
            p.velocity += accel * dt;
            // Uses the velocity just updated, so acceleration already affects this frame's
            // movement.
            p.position += p.velocity * dt;
        } else {
            p.angle += p.anglePerSecond * dt;
            p.radius += p.radiusPerSecond * dt;
            // Computed anew from angle and radius, so gravity and velocity play no part in this
            // mode.
            p.position = c.sourcePosition + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
        }
        p.color = clampColor({p.color.r + p.colorPerSecond.r * dt, p.color.g + p.colorPerSecond.g * dt,
                              p.color.b + p.colorPerSecond.b * dt, p.color.a + p.colorPerSecond.a * dt});
        // Held at 0 so that a shrinking particle cannot get a negative size through rounding.
        p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
        p.rotation += p.rotationPerSecond * dt;
        ++i;
    }
}

}  // namespace engine
