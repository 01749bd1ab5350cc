// PNG and JPEG files, as every picture of the game, a saved car's album picture included, is
// loaded: decoded, read back as plain pixels and encoded again.
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::folder();
    engine::Texture* texture = engine::Texture::createFromData(std::string(fuzzsupport::bytes(data, size)), "fuzz");
    if (texture) {
        engine::Image* image = engine::Image::createWithTexture(texture);
        (void)image->encodePng(true);
        (void)image->makeTexture();
    }
    fuzzsupport::endOfFrame();
    return 0;
}
