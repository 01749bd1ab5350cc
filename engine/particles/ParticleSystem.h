// A node that emits and draws particles, read from a particle file or made from settings.
//
// The emitter sits at the node's origin (its content size is 0, so the anchor plays no part):
// position, scale and rotation of the node move, scale and turn the emission. Particles advance
// every frame while the node is on the running scene. How born particles follow later moves of
// the node is its position type (EmitterConfig.h): free particles stay where they were born in
// the world, relative ones follow the parent but not the node, grouped ones follow the node.
//
// Drawn as the file's picture per particle, tinted by the particle colour times the node's
// tint and opacity, with the file's blend.
#pragma once

#include <string>
#include <vector>

#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // From a particle file (asset name or path). A missing or broken file gives an empty
    // system (no particles) and one log line; never nullptr.
    static ParticleSystem* create(const std::string& fileName);
    static ParticleSystem* createWithConfig(const EmitterConfig& config, Texture* texture);

    ParticleSystem() = default;
    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithConfig(const EmitterConfig& config, Texture* texture);

    // The cap on live particles; the emission rate stays as read from the file.
    void setTotalParticles(int total) { emitter_.setTotalParticles(total); }
    int getTotalParticles() const { return emitter_.totalParticles(); }
    // Seconds of emission; kDurationForever (-1) emits until stopped.
    void setDuration(float seconds) { emitter_.setDuration(seconds); }
    float getDuration() const { return emitter_.duration(); }
    void setPositionType(PositionType type) { emitter_.setPositionType(type); }
    PositionType getPositionType() const { return emitter_.positionType(); }

    // Kills every particle and emits anew from the start of the duration.
    void resetSystem() { emitter_.reset(); }
    // Stops emitting; live particles live out their lives.
    void stopSystem() { emitter_.stop(); }
    // Emitting (not stopped, duration not over).
    bool isActive() const { return emitter_.isActive(); }
    // Neither emitting nor showing a particle any more.
    bool isFinished() const { return !emitter_.isRunning(); }
    int getParticleCount() const { return emitter_.particleCount(); }

    const std::string& getFileName() const { return fileName_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    const ParticleEmitter& emitter() const { return emitter_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& toWorld) override;

    // Where a live particle's centre is drawn, in world points (for tests and tools).
    Vec2 particleWorldPosition(int index) const;

private:
    // The reference point new particles record, in the space their position type follows.
    Vec2 currentReference() const;
    void frameSetup(const Affine& toWorld, ParticleFrame& frame) const;

    ParticleEmitter emitter_;
    RefPtr<Texture> texture_;
    BlendMode blend_ = BlendMode::Over;
    std::string fileName_;
    std::vector<QuadDraw> quads_;
};

}  // namespace engine
