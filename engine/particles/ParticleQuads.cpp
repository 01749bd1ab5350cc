/*
 * Builds one textured quad per visible particle. The centre comes from particleWorldPosition,
 * which may add a shift for emitter movement, while the node's scale and turn are applied
 * separately around that centre.
 */
#include "engine/particles/ParticleQuads.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamps before the cast, since converting an out-of-range float to uint8_t is undefined. Adding
// 0.5 rounds: 0.5 becomes 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Vec2 particleWorldPosition(const Particle& p, const ParticleFrame& frame) {
    Vec2 world = frame.emitterToWorld.apply(p.position);
    if (frame.shiftByReference) world += frame.referenceToWorld.applyVector(p.birthReference - frame.currentReference);
    return world;
}

void appendParticleQuads(const ParticleEmitter& emitter, const Texture* texture, const ParticleFrame& frame,
                         std::vector<QuadDraw>& out) {
    if (!texture || texture->pixelsWide() <= 0) return;
    const float tw = static_cast<float>(texture->pixelsWide());
    const float th = static_cast<float>(texture->pixelsHigh());
    const Affine& w = frame.emitterToWorld;
    out.reserve(out.size() + emitter.particles().size());
    for (const Particle& p : emitter.particles()) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        Vec2 centre = particleWorldPosition(p, frame);
        // One factor serves both axes: size 32 with a 64 by 128 texture gives 0.5, a quad of 32 by
        // 64.
        float scale = p.size / tw;
        float r = degreesToRadians(p.rotation);
        float c = std::cos(r) * scale, s = std::sin(r) * scale;
        // Spin clockwise (y up), scaled to the particle size, centred on the texture's middle.
        Affine spin{c, -s, s, c, 0.0f, 0.0f};
        // Moves the texture's middle to the origin. In that example, unrotated, tx is -16 and ty
        // is -32.
        spin.tx = -(spin.a * tw + spin.c * th) * 0.5f;
        spin.ty = -(spin.b * tw + spin.d * th) * 0.5f;
        // The translation is left out because the centre already contains it; keeping it would add
        // it twice.
        Affine linear{w.a, w.b, w.c, w.d, 0.0f, 0.0f};
        Affine toWorld = Affine::translation(centre.x, centre.y) * linear * spin;

        QuadDraw q;
        q.texture = texture;
        q.source = Rect(0.0f, 0.0f, tw, th);
        q.toWorld = toWorld;
        q.tint = {channel(p.color.r), channel(p.color.g), channel(p.color.b)};
        q.opacity = std::clamp(p.color.a, 0.0f, 1.0f);
        q.blend = frame.blend;
        out.push_back(q);
    }
}

}  // namespace engine
