// The particle pictures: white shapes (the emitter's colours tint them) on transparency.
#pragma once

#include <string>
#include <vector>

#include "common/Canvas.h"

namespace textgen {

struct ParticleTexture {
    std::string file;  // the name the particle files give as textureFileName
    int size;          // square, pixels
    void (*draw)(const assetgen::Canvas&);
};

const std::vector<ParticleTexture>& particleTextures();
const ParticleTexture* findParticleTexture(const std::string& file);

}  // namespace textgen
