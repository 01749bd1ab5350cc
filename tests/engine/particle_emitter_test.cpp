// The particle emitter's simulation: how many particles live over time, and how each one's
// colour, size, spin and motion change over its life.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/ParticleEmitter.h"

using namespace engine;

namespace {

// The tests advance the emitter in steps of one sixtieth of a second, as a running game would.
constexpr float kFrame = 1.0f / 60.0f;

// A plain emitter: 10 particles a second, each living exactly 1 s, no motion.
EmitterConfig steadyConfig() {
    EmitterConfig c;
    c.maxParticles = 100;
    c.lifespan = 1.0f;
    c.emissionRate = 10.0f;
    c.duration = kDurationForever;
    return c;
}

// Runs whole frames, rounding to the nearest. Plain truncation could drop a frame, since 1/60 is
// not exact in a float: 0.55 s has to be 33 frames, and 1 s less one frame 59. The reference is
// handed to every update unchanged.
void runFor(ParticleEmitter& e, float seconds, Vec2 reference = {}) {
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) e.update(kFrame, reference);
}

}  // namespace

TEST(ParticleEmitter, CountFollowsRateAndLife) {
    struct Case {
        float seconds;
        int expected;
    };
    // Births at 0.1 s intervals, each living 1 s: the count grows to rate x life and stays.
    const Case cases[] = {{0.05f, 0}, {0.25f, 2}, {0.55f, 5}, {1.0f, 10}, {3.0f, 10}};
    for (const Case& c : cases) {
        // A new emitter for each case, so the seconds count from the start of emission.
        ParticleEmitter e(steadyConfig(), 7);
        runFor(e, c.seconds);
        // One particle of slack, because a birth or death due right on a frame border may fall to
        // either side of it.
        EXPECT_NEAR(e.particleCount(), c.expected, 1) << "after " << c.seconds << " s";
    }
}

TEST(ParticleEmitter, CapLimitsLiveParticles) {
    EmitterConfig c = steadyConfig();
    // Rate times life would settle at 10 particles, so a count of 4 can only come from the cap.
    c.maxParticles = 4;
    ParticleEmitter e(c, 1);
    runFor(e, 2.0f);
    EXPECT_EQ(e.particleCount(), 4);

    // Lowering the cap (as the game does on a loaded system) trims at once; the rate stays.
    e.setTotalParticles(2);
    EXPECT_EQ(e.particleCount(), 2);
    EXPECT_FLOAT_EQ(e.config().emissionRate, 10.0f);
}

TEST(ParticleEmitter, DurationStopsEmissionAndParticlesLiveOut) {
    EmitterConfig c = steadyConfig();
    c.duration = 0.5f;
    ParticleEmitter e(c, 3);
    // 27 frames, still inside the 0.5 s of emission; the 6 frames after it bring the clock to 0.55
    // s, just past the end.
    runFor(e, 0.45f);
    EXPECT_TRUE(e.isActive());
    runFor(e, 0.1f);
    EXPECT_FALSE(e.isActive());
    int atStop = e.particleCount();
    EXPECT_NEAR(atStop, 5, 1);

    // No new births after the stop; the last ones die 1 s after they were born.
    runFor(e, 0.3f);
    // The clock stands at about 0.85 s. The first particle was born near 0.1 s and lives until
    // about 1.1 s, so the count may neither rise nor fall yet.
    EXPECT_EQ(e.particleCount(), atStop);
    // isActive tells whether new particles are being born, isRunning whether there is still
    // something to simulate. Between the end of emission and the last death they differ.
    EXPECT_TRUE(e.isRunning());
    // Brings the clock to 1.65 s, past 1.5 s, the latest that a particle born within the 0.5 s of
    // emission can die.
    runFor(e, 0.8f);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isRunning());
}

TEST(ParticleEmitter, ResetKillsParticlesAndEmitsFromTheStart) {
    EmitterConfig c = steadyConfig();
    c.duration = 0.3f;
    ParticleEmitter e(c, 3);
    // Emission ends at 0.3 s and the last particle is dead by 1.3 s, so 2 s leaves the emitter
    // fully run down.
    runFor(e, 2.0f);
    ASSERT_FALSE(e.isActive());
    ASSERT_EQ(e.particleCount(), 0);

    e.reset();
    EXPECT_TRUE(e.isActive());
    // The clock has to go back to zero too, or the 0.3 s duration would count as used up and the
    // emitter would stop again at once.
    EXPECT_EQ(e.elapsed(), 0.0f);
    runFor(e, 0.25f);
    EXPECT_NEAR(e.particleCount(), 2, 1);

    // A reset while particles are alive throws them away.
    e.reset();
    EXPECT_EQ(e.particleCount(), 0);
}

TEST(ParticleEmitter, StopKeepsLiveParticles) {
    ParticleEmitter e(steadyConfig(), 3);
    runFor(e, 0.5f);
    int before = e.particleCount();
    e.stop();
    EXPECT_FALSE(e.isActive());
    // Only 0.7 s in all, too short for any particle to reach its 1 s life. An emitter still active
    // would have added about two.
    runFor(e, 0.2f);
    EXPECT_EQ(e.particleCount(), before);
}

TEST(ParticleEmitter, ColourSizeAndSpinInterpolateOverLife) {
    EmitterConfig c = steadyConfig();
    // A cap of 1 with a very high rate gives a single particle born in the very first update: at
    // 1000 a second about 16 are due in one frame, and the cap lets one through. Later tests use
    // the same pairing to follow one particle from a known birth time.
    c.maxParticles = 1;
    c.emissionRate = 1000.0f;
    c.lifespan = 2.0f;
    c.startColor = {1.0f, 0.0f, 0.2f, 1.0f};
    c.finishColor = {0.0f, 1.0f, 0.6f, 0.0f};
    c.startSize = 10.0f;
    c.finishSize = 30.0f;
    c.startSpin = 0.0f;
    c.finishSpin = 180.0f;
    ParticleEmitter e(c, 5);
    e.update(kFrame);
    ASSERT_EQ(e.particleCount(), 1);
    // Born and aged one frame; run to the middle of its 2 s life.
    runFor(e, 1.0f - kFrame);
    // Half of the life is over, so each value lies midway between start and finish: blue 0.2 +
    // (0.6 - 0.2) / 2 = 0.4, size (10 + 30) / 2 = 20, spin 180 / 2 = 90.
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.g, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.4f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 20.0f, 0.1f);
    EXPECT_NEAR(p.rotation, 90.0f, 0.5f);
    EXPECT_NEAR(p.timeToLive, 1.0f, 0.001f);
}

TEST(ParticleEmitter, FinishSizeSameAsStartKeepsSize) {
    EmitterConfig c = steadyConfig();
    c.startSize = 12.0f;
    // kSameAsStart is a marker, not a size. Interpolated like an ordinary value, it would pull the
    // size away from 12 as the particle ages, which shows best late in life, here after 0.9 s.
    c.finishSize = kSameAsStart;
    ParticleEmitter e(c, 5);
    runFor(e, 0.9f);
    ASSERT_GT(e.particleCount(), 0);
    for (const Particle& p : e.particles()) EXPECT_FLOAT_EQ(p.size, 12.0f);
}

TEST(ParticleEmitter, VariancesStayWithinBoundsAndColoursClamp) {
    EmitterConfig c = steadyConfig();
    c.emissionRate = 200.0f;
    c.startColor = {0.9f, 0.5f, 0.5f, 1.0f};
    c.startColorVariance = {0.5f, 0.0f, 0.0f, 0.0f};
    c.startSize = 10.0f;
    c.startSizeVariance = 4.0f;
    c.lifespanVariance = 0.5f;
    c.sourcePositionVariance = {20.0f, 5.0f};
    ParticleEmitter e(c, 11);
    // One long step instead of many frames: 200 a second for 0.2 s makes about 40 births. The
    // shortest life is 1 - 0.5 = 0.5 s, so none of them has died yet.
    e.update(0.2f);
    ASSERT_GT(e.particleCount(), 20);
    bool sawDifferentSizes = false;
    for (const Particle& p : e.particles()) {
        // Red may be drawn from 0.9 - 0.5 = 0.4 up to 1.4, and the upper part is clamped to 1.
        EXPECT_LE(p.color.r, 1.0f);
        EXPECT_GE(p.color.r, 0.4f);
        EXPECT_GE(p.size, 6.0f);
        EXPECT_LE(p.size, 14.0f);
        // With no speed or acceleration set, particles stay where they were born, so the source
        // variance alone bounds their positions.
        EXPECT_LE(std::fabs(p.position.x), 20.0f);
        EXPECT_LE(std::fabs(p.position.y), 5.0f);
        // Bounds alone would also pass if the variance were ignored and every size were 10, so at
        // least one size must clearly differ from the first.
        if (std::fabs(p.size - e.particles()[0].size) > 0.5f) sawDifferentSizes = true;
    }
    EXPECT_TRUE(sawDifferentSizes);
}

TEST(ParticleEmitter, GravityModeMovesAlongAngleAndFalls) {
    EmitterConfig c = steadyConfig();
    c.maxParticles = 1;
    c.emissionRate = 1000.0f;
    c.lifespan = 5.0f;
    c.angle = 90.0f;  // straight up
    c.gravity.speed = 100.0f;
    c.gravity.gravity = {0.0f, -100.0f};
    ParticleEmitter e(c, 2);
    runFor(e, 1.0f);
    const Particle& p = e.particles()[0];
    // y = v t - g t^2 / 2 = 50 (semi-implicit Euler lands within a point of it).
    EXPECT_NEAR(p.position.x, 0.0f, 0.01f);
    // After 60 frames the velocity is 100 - 100 = 0. Updating velocity before position makes the
    // sum fall short of the exact 50 by 100 / 120, so y is about 49.17, inside the tolerance.
    EXPECT_NEAR(p.position.y, 50.0f, 1.5f);
    EXPECT_NEAR(p.velocity.y, 0.0f, 0.01f);
}

TEST(ParticleEmitter, RadiusModeCirclesFromStartToEndRadius) {
    EmitterConfig c = steadyConfig();
    c.mode = EmitterMode::Radius;
    c.maxParticles = 1;
    c.emissionRate = 1000.0f;
    c.lifespan = 2.0f;
    c.angle = 0.0f;
    c.radius.startRadius = 100.0f;
    c.radius.endRadius = 0.0f;
    c.radius.rotatePerSecond = 90.0f;
    ParticleEmitter e(c, 2);
    e.update(kFrame);
    const Particle& born = e.particles()[0];
    // One frame is 1/120 of the 2 s life, so the radius has shrunk from 100 to about 99.17. The
    // check comes before the next run because born refers to the emitter's own particle, which
    // that run goes on changing.
    EXPECT_NEAR(born.position.length(), 100.0f * (1.0f - kFrame / 2.0f), 0.1f);
    runFor(e, 1.0f - kFrame);
    const Particle& p = e.particles()[0];
    // Half its life: radius 50, a quarter turn counter-clockwise from +x.
    EXPECT_NEAR(p.position.x, 0.0f, 0.1f);
    EXPECT_NEAR(p.position.y, 50.0f, 0.1f);
}

TEST(ParticleEmitter, RadialAccelerationPushesAwayFromCentre) {
    EmitterConfig c = steadyConfig();
    c.maxParticles = 1;
    c.emissionRate = 1000.0f;
    c.lifespan = 5.0f;
    // Spread along x only, so the particle starts on the x axis and the push away from the centre
    // runs along x as well.
    c.sourcePositionVariance = {10.0f, 0.0f};
    c.gravity.radialAccel = 200.0f;
    ParticleEmitter e(c, 9);
    e.update(kFrame);
    // Copied out as a number, since the particle itself moves during the run below.
    float startX = e.particles()[0].position.x;
    // A particle exactly on the centre has no outward direction, and the checks below would mean
    // nothing.
    ASSERT_NE(startX, 0.0f);
    runFor(e, 0.5f);
    float endX = e.particles()[0].position.x;
    // 200 x 0.5 x 0.5 / 2 is 25 points of travel, well beyond the 10 asked for.
    EXPECT_GT(std::fabs(endX), std::fabs(startX) + 10.0f);
    // Outward means staying on the side it started from.
    EXPECT_EQ(endX > 0, startX > 0);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
    EmitterConfig c = steadyConfig();
    c.angleVariance = 180.0f;
    c.gravity.speed = 50.0f;
    c.gravity.speedVariance = 40.0f;
    ParticleEmitter a(c, 42), b(c, 42), other(c, 43);
    runFor(a, 0.5f);
    runFor(b, 0.5f);
    runFor(other, 0.5f);
    // Equal counts are asserted first, because the loop indexes both emitters by the count of one.
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // Positions are compared exactly: the same seed and the same steps must repeat the very same
    // arithmetic. The wide angle and speed variances make a different random sequence show in the
    // positions.
    for (int i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NE(a.particles()[0].position, other.particles()[0].position);
}

TEST(ParticleEmitter, NewParticlesRecordTheirBirthReference) {
    ParticleEmitter e(steadyConfig(), 1);
    // Births come every 0.1 s, so 0.15 s under each reference leaves at least one particle born
    // under either. The first must keep its old reference after the emitter's has changed.
    runFor(e, 0.15f, {5.0f, 6.0f});
    runFor(e, 0.15f, {50.0f, 60.0f});
    ASSERT_GE(e.particleCount(), 2);
    bool sawFirst = false, sawSecond = false;
    for (const Particle& p : e.particles()) {
        sawFirst |= p.birthReference == Vec2{5.0f, 6.0f};
        sawSecond |= p.birthReference == Vec2{50.0f, 60.0f};
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);
}
