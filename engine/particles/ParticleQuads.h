// Turns an emitter's particles into the quads the renderer draws: each particle is the whole
// texture, `size` points wide (height in proportion), turned by its spin, tinted with its
// colour and faded by its alpha.
#pragma once

#include <vector>

#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ParticleFrame {
    Affine emitterToWorld;        // the emitter node's world transform (emitter space to world)
    // Where free and relative particles were born against where the emitter is now: a particle
    // is moved by referenceToWorld.applyVector(birthReference - currentReference).
    bool shiftByReference = false;
    Affine referenceToWorld;
    Vec2 currentReference;
    BlendMode blend = BlendMode::Over;
};

// Appends one quad per live particle. Without a texture nothing is appended.
void appendParticleQuads(const ParticleEmitter& emitter, const Texture* texture, const ParticleFrame& frame,
                         std::vector<QuadDraw>& out);

// The world position of one particle's centre.
Vec2 particleWorldPosition(const Particle& p, const ParticleFrame& frame);

}  // namespace engine
