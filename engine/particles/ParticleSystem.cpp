/*
 * Connects the particle simulation to the scene graph. On update the node's current reference
 * point goes to the emitter, which stamps it on newborn particles; on draw frameSetup supplies the
 * present reference, and the difference between the two decides how far older particles are
 * shifted. Both sides must therefore measure in the same space for each position type. Quads are
 * built untinted, then multiplied by the node's displayed colour and opacity.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/particles/ParticleFile.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/render/Renderer.h"

namespace engine {

ParticleSystem* ParticleSystem::create(const std::string& fileName) {
    auto* system = new ParticleSystem();
    system->initWithFile(fileName);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const EmitterConfig& config, Texture* texture) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config, texture);
    system->autorelease();
    return system;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& fileName) {
    fileName_ = fileName;
    ParticleFile file = loadParticleFile(fileName);
    // A file that did not load still makes a node: an empty system the game can place and
    // reset like any other.
    return initWithConfig(file.config, file.texture.get());
}

bool ParticleSystem::initWithConfig(const EmitterConfig& config, Texture* texture) {
    if (!init()) return false;
    // Replaces the emitter as a whole, so particles, elapsed time and the random generator start
    // afresh, with the next seed of the sequence.
    emitter_ = ParticleEmitter(config);
    texture_ = texture;
    blend_ = blendModeForFactors(config.blendSource, config.blendDestination);
    return true;
}

Vec2 ParticleSystem::currentReference() const {
    switch (emitter_.positionType()) {
        case PositionType::Free: return nodeToWorldTransform().apply({0, 0});
        case PositionType::Relative: return position_;
        case PositionType::Grouped: break;
    }
    return {};
}

void ParticleSystem::update(float dt) { emitter_.update(dt, currentReference()); }

// Must mirror currentReference. For a free particle born with the emitter at world x 100 and drawn
// with it at 130, the shift is 100 - 130 = -30, which cancels the node's move.
void ParticleSystem::frameSetup(const Affine& toWorld, ParticleFrame& frame) const {
    frame.emitterToWorld = toWorld;
    frame.blend = blend_;
    switch (emitter_.positionType()) {
        case PositionType::Free:
            frame.shiftByReference = true;
            frame.referenceToWorld = Affine::identity();
            frame.currentReference = toWorld.apply({0, 0});
            break;
        case PositionType::Relative: {
            frame.shiftByReference = true;
            // toWorld is the parent's transform times the node's own, so multiplying by the
            // inverse of the latter leaves the parent's alone.
            Affine parentToWorld = toWorld * parentToNodeTransform();
            frame.referenceToWorld = parentToWorld;
            frame.currentReference = position_;
            break;
        }
        case PositionType::Grouped: frame.shiftByReference = false; break;
    }
}

Vec2 ParticleSystem::particleWorldPosition(int index) const {
    ParticleFrame frame;
    frameSetup(nodeToWorldTransform(), frame);
    // at() throws for an index outside the live particles; a negative one becomes a huge size_t
    // and throws as well.
    return engine::particleWorldPosition(emitter_.particles().at(static_cast<size_t>(index)), frame);
}

void ParticleSystem::draw(Renderer& renderer, const Affine& toWorld) {
    if (!texture_ || emitter_.particles().empty()) return;
    ParticleFrame frame;
    frameSetup(toWorld, frame);
    // clear() keeps the capacity, so the buffer is reused from frame to frame.
    quads_.clear();
    appendParticleQuads(emitter_, texture_.get(), frame, quads_);
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    if (tint != Color3B::white() || opacity < 1.0f) {
        for (QuadDraw& q : quads_) {
            // Integer product, rounded down: 200 under a tint of 128 gives 25600 / 255 = 100.
            q.tint = {static_cast<uint8_t>(q.tint.r * tint.r / 255), static_cast<uint8_t>(q.tint.g * tint.g / 255),
                      static_cast<uint8_t>(q.tint.b * tint.b / 255)};
            q.opacity *= opacity;
        }
    }
    if (!quads_.empty()) renderer.drawQuads(quads_);
}

}  // namespace engine
