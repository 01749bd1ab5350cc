// Reading a particle file: its settings and its picture (a file beside it, an asset, or the
// picture embedded in the file).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/render/Texture.h"

namespace engine {

struct ParticleFile {
    bool loaded = false;  // false: missing or broken; config is then empty (no particles)
    EmitterConfig config;
    RefPtr<Texture> texture;
};

// `name` is an asset name or a path. A missing or broken file gives loaded == false and one
// log line naming it; a readable file without a usable picture loads (its particles draw
// nothing) and logs one line.
ParticleFile loadParticleFile(const std::string& name);

// The picture of `config`: textureFileName next to `filePath` or as an asset, else the embedded
// picture. Both go through the texture cache (embedded ones under "<file path>#<texture name>").
// nullptr when neither works.
Texture* loadParticleTexture(const EmitterConfig& config, const std::string& filePath);

}  // namespace engine
