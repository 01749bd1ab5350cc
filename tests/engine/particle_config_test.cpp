// Reading particle files: the usual property-list keys into emitter settings, GL blend pairs
// into the renderer's blends, and pictures carried inside the file.
#include <gtest/gtest.h>

#include <zlib.h>


#include "engine/data/PropertyList.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/render/Image.h"
#include "engine/render/PictureLimits.h"
#include "engine/fixtures/extras/ExtrasFixtures.h"

using namespace engine;
using extras_fixtures::LogCapture;

namespace {

// Pictures and property lists come from the fixture folder by name; tests that need a non-empty
// file assert that themselves.
std::string fixture(const char* name) { return extras_fixtures::read(name); }

// Takes a fixture along the whole reading path: text to value tree, tree to flat properties,
// properties to settings. A file that does not parse is reported but does not stop the caller. An
// empty map stands in for it, so nothing dereferences a missing root, and the caller's own value
// checks then fail against plain defaults.
EmitterConfig configOf(const char* name) {
    auto root = parsePropertyList(fixture(name));
    EXPECT_TRUE(root && root->isMap()) << name;
    return emitterConfigFromProperties(propertiesFromValueMap(root ? root->asMap() : ValueMap{}));
}

// Encoder for building inputs to decodeEmbeddedImage, which takes its picture as text. Every three
// bytes become four characters of six bits each, and a tail of one or two bytes is padded with '='
// to a full group of four.
std::string base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, because the size is unsigned and the
    // subtraction would wrap round for strings shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter for bytes above 127, such as the first byte of a PNG. Where char is
        // signed, they would otherwise turn negative and overwrite the bits of their neighbours in
        // v.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int k = 3; k >= 0; --k) out += abc[(v >> (6 * k)) & 63];
    }
    // One byte left: its 8 bits need two characters, the second filled up with zero bits. "h" is
    // 0x68, which gives indexes 26 and 0, so "aA==".
    if (bytes.size() - i == 1) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        // Two bytes left: 16 bits take three characters and one '='. The tail "lo" of "hello"
        // comes out as "bG8=".
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace

TEST(ParticleConfig, ReadsTheUsualKeys) {
    EmitterConfig c = configOf("burst_gzip.plist");
    // The cap also feeds the last check of this test: with a life of 1.25 s, 50 particles give a
    // derived rate of 40 a second.
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c.angle, 90.0f);
    EXPECT_FLOAT_EQ(c.angleVariance, 10.0f);
    EXPECT_FLOAT_EQ(c.gravity.speed, 100.0f);
    EXPECT_FLOAT_EQ(c.gravity.speedVariance, 20.0f);
    EXPECT_EQ(c.gravity.gravity, (Vec2{0.0f, -50.0f}));
    EXPECT_FLOAT_EQ(c.gravity.radialAccel, 5.0f);
    EXPECT_FLOAT_EQ(c.gravity.tangentialAccel, -3.0f);
    EXPECT_FLOAT_EQ(c.gravity.tangentialAccelVariance, 2.0f);
    EXPECT_EQ(c.sourcePositionVariance, (Vec2{12.0f, 4.0f}));
    EXPECT_FLOAT_EQ(c.lifespan, 1.25f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.startSize, 32.0f);
    EXPECT_FLOAT_EQ(c.finishSize, 8.0f);
    EXPECT_FLOAT_EQ(c.finishSizeVariance, 2.0f);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 15.0f);
    EXPECT_FLOAT_EQ(c.finishSpin, 360.0f);
    EXPECT_EQ(c.startColor, (Color4F{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(c.startColorVariance.r, 0.1f);
    EXPECT_EQ(c.finishColor, (Color4F{0.0f, 0.0f, 1.0f, 0.0f}));
    // The settings keep the pair as the file's raw GL numbers; blendModeForFactors turns such a
    // pair into a renderer blend.
    EXPECT_EQ(c.blendSource, 770);
    EXPECT_EQ(c.blendDestination, 1);
    EXPECT_EQ(c.textureFileName, "burst.png");
    // Only the presence of the picture is checked here; its pixels are decoded and compared in
    // DecodesTheFilesPictureWithItsPixels.
    EXPECT_FALSE(c.textureImageData.empty());
    // No emission rate in the file: cap over life.
    EXPECT_FLOAT_EQ(c.emissionRate, 50.0f / 1.25f);
}

TEST(ParticleConfig, RadiusModeKeysAndGivenRate) {
    EmitterConfig c = configOf("ring_zlib.plist");
    EXPECT_EQ(c.mode, EmitterMode::Radius);
    EXPECT_EQ(c.duration, kDurationForever);
    EXPECT_FLOAT_EQ(c.radius.startRadius, 100.0f);
    EXPECT_FLOAT_EQ(c.radius.startRadiusVariance, 10.0f);
    EXPECT_FLOAT_EQ(c.radius.endRadius, 0.0f);
    EXPECT_FLOAT_EQ(c.radius.rotatePerSecond, 45.0f);
    EXPECT_FLOAT_EQ(c.radius.rotatePerSecondVariance, 5.0f);
    // A rate written in the file is taken as it stands, not replaced by cap over life as in the
    // burst.
    EXPECT_FLOAT_EQ(c.emissionRate, 30.0f);
}

TEST(ParticleConfig, MissingAndUnreadableValuesKeepDefaults) {
    // Each entry fails in its own way: text that is no number, a boolean where a number belongs,
    // and a key the reader does not know. The unknown key must not upset the others.
    PropertyMap p{{"maxParticles", "x"}, {"angle", "true"}, {"somethingNew", "1"}, {"finishParticleSize", ""}};
    EmitterConfig c = emitterConfigFromProperties(p);
    EXPECT_EQ(c.maxParticles, 0);
    // A boolean does not count as unreadable: "true" is read as 1.
    EXPECT_FLOAT_EQ(c.angle, 1.0f);
    EXPECT_EQ(c.finishSize, kSameAsStart);
    EXPECT_EQ(c.duration, kDurationForever);
    // With cap and life both 0, the division would give NaN, which equals nothing, so this
    // comparison would catch a lost guard.
    EXPECT_EQ(c.emissionRate, 0.0f) << "no life: nothing to divide by";
}

// Several GL pairs share one blend, so both factors have to be looked at: destination 771 means
// Over with source 770 or 1, but Erase with source 0.
TEST(ParticleConfig, BlendPairsMapToRendererBlends) {
    struct Case {
        int source, destination;
        BlendMode expected;
    };
    const Case cases[] = {
        {770, 1, BlendMode::Additive}, {1, 1, BlendMode::Additive}, {770, 771, BlendMode::Over},
        {1, 771, BlendMode::Over},     {0, 771, BlendMode::Erase},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendModeForFactors(c.source, c.destination), c.expected) << c.source << "," << c.destination;
}

TEST(EmbeddedImage, Base64DecodesAndRejectsGarbage) {
    struct Case {
        const char* text;
        bool ok;
        const char* decoded;
    };
    // A line break inside the text is skipped, while a stray '*' or a character after the padding
    // rejects the whole text. A lone "a" fails too, since its six bits cannot fill a byte.
    const Case cases[] = {
        {"aGVsbG8=", true, "hello"}, {"aGVs\nbG8h", true, "hell" "o!"}, {"", true, ""},
        {"aGVsbG8", true, "hello"},  // unpadded tails are accepted
        {"a*Vs", false, ""},        {"aGVsbG8=x", false, ""}, {"a", false, ""},
    };
    for (const Case& c : cases) {
        auto out = decodeBase64(c.text);
        EXPECT_EQ(out.has_value(), c.ok) << c.text;
        // The text is compared only when there is one and it was expected; a wrong outcome has
        // already been reported by the check above, and an empty optional must not be
        // dereferenced.
        if (out && c.ok) EXPECT_EQ(*out, c.decoded) << c.text;
    }
}

TEST(EmbeddedImage, InflatesGzipAndZlibAndPassesPlainDataThrough) {
    std::string png = fixture("half_white.png");
    ASSERT_FALSE(png.empty());
    // compressBound gives the worst-case length, so compress cannot run out of room. It writes the
    // real length back into size, and the string is cut to that afterwards so no zero bytes trail
    // the stream.
    std::string zlibbed(compressBound(png.size()), '\0');
    uLongf size = zlibbed.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlibbed.data()), &size,
                       reinterpret_cast<const Bytef*>(png.data()), png.size()), Z_OK);
    zlibbed.resize(size);

    EXPECT_EQ(inflateIfCompressed(zlibbed), png);
    // Data that is not compressed must come back byte for byte, as files may carry the picture
    // uncompressed.
    EXPECT_EQ(inflateIfCompressed(png), png);
    // A stream that ends early yields no value at all, not the part inflated so far.
    EXPECT_FALSE(inflateIfCompressed(zlibbed.substr(0, zlibbed.size() / 2))) << "truncated";
}

TEST(EmbeddedImage, DecodesTheFilesPictureWithItsPixels) {
    for (const char* name : {"burst_gzip.plist", "ring_zlib.plist"}) {
        EmitterConfig c = configOf(name);
        cairo_surface_t* s = decodeEmbeddedImage(c.textureImageData);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(cairo_image_surface_get_width(s), 8);
        EXPECT_EQ(cairo_image_surface_get_height(s), 4);
        EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
        // Cairo asks for a flush before the pixel memory is read directly.
        cairo_surface_flush(s);
        auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        // The picture is 8 wide, so indexes 0 and 7 are the two ends of the top row. ARGB32 pixels
        // are whole 32-bit words in native byte order, so comparing words works on any machine.
        EXPECT_EQ(px[0], 0xFFFFFFFFu) << "left half opaque white";
        EXPECT_EQ(px[7], 0x00000000u) << "right half clear";
        // The decoded surface belongs to the caller, who has to destroy it.
        cairo_surface_destroy(s);
    }
}

TEST(EmbeddedImage, BrokenDataGivesNothing) {
    std::string png = fixture("half_white.png");
    // The three inputs break at successive stages: the base64 itself, bytes that decode but are no
    // picture, and a PNG cut in half.
    const std::string cases[] = {"not base64 at all!", base64("just text, no picture"),
                                 base64(png.substr(0, png.size() / 2))};
    for (const std::string& c : cases) EXPECT_EQ(decodeEmbeddedImage(c), nullptr) << c;
}

TEST(EmbeddedImage, PicturesAndStreamsBeyondWhatTheGameTakesAreRefused) {
    // Same packing as in the inflate test. It uses EXPECT because ASSERT returns without a value,
    // which a lambda returning a string cannot do.
    auto zlibbed = [](const std::string& bytes) {
        std::string out(compressBound(bytes.size()), '\0');
        uLongf size = out.size();
        EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                           bytes.size()), Z_OK);
        out.resize(size);
        return out;
    };
    // One pixel of height keeps the images small while their width sits just past the limit and
    // exactly on it.
    RefPtr<Image> wide(Image::create(kMaxPictureSide + 1, 1));
    RefPtr<Image> edge(Image::create(kMaxPictureSide, 1));
    cairo_surface_t* refused = decodeEmbeddedImage(base64(zlibbed(wide->encodePng())));
    EXPECT_EQ(refused, nullptr) << "one pixel wider than the game takes";
    cairo_surface_t* taken = decodeEmbeddedImage(base64(zlibbed(edge->encodePng())));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(taken), kMaxPictureSide);
    cairo_surface_destroy(taken);

    // A hundred kilobytes that inflate to a hundred megabytes stop being read at the limit.
    LogCapture log;
    // 100u << 20 is 104857600 zero bytes, which zlib packs about a thousand to one.
    EXPECT_FALSE(inflateIfCompressed(zlibbed(std::string(100u << 20, '\0'))));
    // An assertion, because the next line reads the first entry; it also demands that the refusal
    // is logged just once.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("inflates to more than"), std::string::npos) << log.lines[0];
}
