// Particle files as the screens load them, pictures inside them included: read, emitted for a
// second and laid out as the renderer would draw them.
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleFile.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::folder();
    std::string path = fuzzsupport::writeInput("particles.plist", fuzzsupport::bytes(data, size));
    {
        engine::ParticleFile file = engine::loadParticleFile(path);
        engine::ParticleEmitter emitter(file.config, 7);
        engine::ParticleFrame frame;
        for (int i = 0; i < 60; ++i) emitter.update(1.0f / 60.0f, {512, 384});
        frame.blend = engine::blendModeForFactors(file.config.blendSource, file.config.blendDestination);
        std::vector<engine::QuadDraw> quads;
        engine::appendParticleQuads(emitter, file.texture.get(), frame, quads);
        // The last second's picture, drawn into a small frame.
        static cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 192);
        static engine::Renderer renderer;
        renderer.begin(target);
        renderer.drawQuads(quads);
        renderer.end();
    }
    // The embedded picture is cached under the file's name: the next input must decode its own.
    engine::TextureCache::shared().removeAllTextures();
    fuzzsupport::endOfFrame();
    return 0;
}
