// Particles drawn from a white picture: every texel of the glow and the star is a shade of
// transparent white (r = g = b = a, premultiplied), so the particle's colour is its tint and
// opacity and the picture only says how much of it each pixel gets. The general span loop
// (Raster.h) samples all four channels of every tap and sets up every row with library calls;
// this loop samples the alpha channel alone and lays the colour on four pixels at a time.
// It takes the same taps, weights, outline coverage and rounding as raster::drawAffine, so it
// draws the same pixels, to the bit. Internal to engine/render.
#pragma once

#include "engine/render/Raster.h"

namespace engine::raster {

// Draws `quad` exactly as drawAffine(target, clip, bounds, quad) would, for a quad whose
// source rectangle is white (Texture::isWhite) and whose op is Over or Add. Returns false,
// and draws nothing, where it does not apply: Erase, a source rectangle narrower or lower
// than 2 texels or wider or higher than 4096, or a processor without AVX2 (the caller then
// draws through drawAffine).
bool drawWhiteParticle(const Pixels& target, const Box& clip, const Box& bounds, const AffineQuad& quad);

}  // namespace engine::raster
