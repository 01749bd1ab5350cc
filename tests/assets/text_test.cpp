// The text table, the particle files and the main-screen character, read with the engine's own
// readers, as the game reads them.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/PropertyList.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = TAVROLUX_ASSET_ROOT;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error here, so it comes to light when the caller's parse result or values are
// checked.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// UTF-8 to code points.
std::vector<char32_t> codePoints(const std::string& s) {
    // The lead byte tells how many continuation bytes follow, and each of those adds six bits. For
    // the bytes C3 A9, extra is 1, C3 & 0x1f is 3, and (3 << 6) | 0x29 gives 0xE9, "é". The input
    // is taken to be well-formed: a stray continuation byte is read as the lead of a two-byte
    // sequence.
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        // The size check stops a sequence cut off by the end of the string from reading past it.
        // The jump below then takes i beyond the size, which ends the outer loop.
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Text table

const char* const kKeys[] = {
    "Pause", "Flip", "Backward", "Forward", "Horn", "Share", "Day / Night",
    "Loading", "Loading .", "Loading . .", "Loading . . .", "GO",
    "It saves up to 20 pictures. Then newer picture will replace the oldest one!",
    "Are you sure you want to delete?",
    "Photo saved!",
};
// This and kDeleteKey must match their entries in kKeys and in the plist letter for letter. The
// table is looked up by the whole English sentence, and a key that differs would give an empty
// list whose at() throws.
const char* const kHelpKey = "It saves up to 20 pictures. Then newer picture will replace the oldest one!";
const char* const kDeleteKey = "Are you sure you want to delete?";
constexpr int kJapanese = 6;

// Reads the plist afresh for each test into a map from the English text to its translations. The
// position in the list is the language number that the tests below use: 1 is French, 6 Japanese,
// 10 English.
class TextTable : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<engine::Value> root = engine::parsePropertyList(readFile(kRoot / "MultiLanguage.plist"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-read
        // table.
        ASSERT_TRUE(root && root->isMap()) << "MultiLanguage.plist is not a dictionary";
        for (const auto& [key, value] : root->asMap()) {
            // An entry that is not an array is left out of the table, so a wanted key stored that
            // way fails the count() check in the first test.
            if (!value.isVector()) continue;
            for (const engine::Value& v : value.asVector()) table[key].push_back(v.asString());
        }
    }
    std::map<std::string, std::vector<std::string>> table;
};

TEST_F(TextTable, EveryKeyHasElevenTextsWithEnglishLast) {
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(table.count(key));
        // operator[] would add an empty list for an unknown key, which is why count() is asserted
        // first. The size is asserted before texts[10] for the same kind of reason: the index is
        // not range-checked.
        const std::vector<std::string>& texts = table[key];
        ASSERT_EQ(texts.size(), 11u);
        for (const std::string& t : texts) EXPECT_FALSE(t.empty());
        EXPECT_EQ(texts[10], key);
    }
}

// Each language is written in its own script (a table that fell back to English would show
// Latin letters here), and the Latin-script languages really are translated.
TEST_F(TextTable, EachLanguageIsWrittenInItsOwnScript) {
    struct Script {
        int language;
        char32_t from, to;  // a block of the script; one of its letters must appear in every text
        // A from2 of 0 means the script has no second block. Japanese needs one because a short
        // label may be written wholly in Han characters, without kana.
        char32_t from2 = 0, to2 = 0;
    };
    const Script scripts[] = {
        {0, 0x4e00, 0x9fff},                  // Chinese: Han
        {4, 0x0400, 0x04ff},                  // Russian: Cyrillic
        {5, 0xac00, 0xd7a3},                  // Korean: Hangul syllables
        {6, 0x3040, 0x30ff, 0x4e00, 0x9fff},  // Japanese: kana or Han
        {8, 0x0600, 0x06ff},                  // Arabic
        {9, 0x0900, 0x097f},                  // Hindi: Devanagari
    };
    for (const Script& s : scripts) {
        for (const char* key : kKeys) {
            SCOPED_TRACE(std::string(key) + " in language " + std::to_string(s.language));
            std::vector<char32_t> cps = codePoints(table[key].at(static_cast<size_t>(s.language)));
            // One letter of the script is enough, since the texts also hold digits, spaces, dots
            // and signs that belong to no script block.
            bool found = std::any_of(cps.begin(), cps.end(), [&](char32_t c) {
                return (c >= s.from && c <= s.to) || (s.from2 && c >= s.from2 && c <= s.to2);
            });
            EXPECT_TRUE(found);
        }
    }
    // Language 10 is English itself and needs no such test. The limit 0x0250 is the end of Latin
    // Extended-B, so accented letters and the no-break space U+00A0 pass, while typographic signs
    // from U+2000 upwards do not.
    for (int latin : {1, 2, 3, 7}) {
        int translated = 0;
        for (const char* key : kKeys) {
            const std::string& t = table[key].at(static_cast<size_t>(latin));
            // The comparison adds 1 for each text that differs from its English key. With 15 keys
            // and a minimum of 10, up to five may stay the same, which leaves room for words that
            // a language shares with English.
            translated += t != key;
            for (char32_t c : codePoints(t)) EXPECT_LT(c, 0x0250u) << key << " in language " << latin;
        }
        EXPECT_GE(translated, 10) << "language " << latin << " looks untranslated";
    }
}

// The loading label is left-aligned and grows its dots; GO sits in a button at size 80.
TEST_F(TextTable, LoadingKeepsItsGrowingDotsAndGoStaysShort) {
    for (size_t lang = 0; lang < 11; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        // The dotted forms are compared with the language's own bare word plus the same dots. If a
        // translation of one step differed, the left-aligned word would change while the dots
        // grow.
        const std::string& word = table["Loading"].at(lang);
        EXPECT_EQ(table["Loading ."].at(lang), word + " .");
        EXPECT_EQ(table["Loading . ."].at(lang), word + " . .");
        EXPECT_EQ(table["Loading . . ."].at(lang), word + " . . .");
        auto letters = codePoints(table["GO"].at(lang));
        // Spaces are taken out before counting, the no-break one included, so "GO !" counts as
        // three characters and not four.
        std::erase_if(letters, [](char32_t c) { return c == ' ' || c == 0xA0; });
        EXPECT_LE(letters.size(), 4u) << table["GO"].at(lang);
    }
}

// Laid out with the game's font: every character has a glyph, and the gallery's help and
// delete question fit the board's room (456 points wide, 316 and 246 tall) at no less than
// 40 and 44 points: the game shrinks a text from 50 and 55 until it fits, and this keeps any
// translation from needing it much.
TEST_F(TextTable, TextsHaveGlyphsAndFitTheirPopups) {
    engine::TextRenderer& text = engine::TextRenderer::shared();
    for (const char* key : kKeys) {
        for (size_t lang = 0; lang < 11; ++lang) {
            SCOPED_TRACE(std::string(key) + " in language " + std::to_string(lang));
            engine::TextDefinition d;
            d.text = table[key].at(lang);
            d.fontSize = 40;
            EXPECT_EQ(text.describe(d).unknownGlyphs, 0);
        }
    }
    // Lays the text out 456 points wide with no height given and returns how tall the ink comes
    // out. The width check catches ink that sticks out of that width, such as a word too long for
    // a line. It has to be an EXPECT, as gtest's ASSERT macros return void and cannot be used in a
    // lambda that returns a value.
    auto height = [&](const char* key, size_t lang, float size) {
        engine::TextDefinition d;
        d.text = table[key].at(lang);
        d.fontSize = size;
        d.dimensions = {456, 0};
        engine::TextReport r = text.describe(d);
        EXPECT_LE(r.ink.size.width, 456);
        return r.ink.size.height;
    };
    for (size_t lang = 0; lang < 11; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        EXPECT_LE(height(kHelpKey, lang, 40), 316);
        EXPECT_LE(height(kDeleteKey, lang, 44), 246);
    }
}

// French sets a no-break space before "?", "!" and ":", so the sign never starts a line alone;
// the other languages write them straight after the word.
TEST_F(TextTable, FrenchPunctuationIsHeldToItsWordByANoBreakSpace) {
    constexpr size_t kFrench = 1;
    for (const char* key : kKeys) {
        for (size_t lang = 0; lang < 11; ++lang) {
            std::vector<char32_t> cps = codePoints(table[key].at(lang));
            for (size_t i = 0; i < cps.size(); ++i) {
                // Only the ASCII signs are looked at. Full-width forms such as U+FF1F and the
                // Arabic question mark U+061F are other code points and pass by untested.
                if (cps[i] != '?' && cps[i] != '!' && cps[i] != ':') continue;
                // A sign at the very start of a text has 0 before it, which fails for French and
                // passes for the other languages.
                char32_t before = i > 0 ? cps[i - 1] : 0;
                if (lang == kFrench) {
                    EXPECT_TRUE(before == 0xA0 || before == 0x202F) << key;
                } else {
                    EXPECT_FALSE(before == ' ' || before == 0xA0) << key << " in language " << lang;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Particle files

struct Motion {
    // The extremes and the reach cover the whole run, while the means describe only the last step.
    // The minima start high and the maxima low, so if no particle ever appears, maxX - minX is
    // about -2e9 and a test for a least spread fails.
    float reach = 0.0f;           // farthest any particle got from the emitter, points
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    float meanX = 0.0f, meanY = 0.0f;  // of the particles alive at the end
    int peakCount = 0;
    bool runningAtEnd = false;
    bool moved = false;           // some particle had a velocity
};

// Runs the emitter in steps of 1/60 s, as a game at 60 frames a second would, and records its
// particles after each step. Three seconds take about 180 updates. Positions are used as they
// come, so all distances are measured from (0, 0).
Motion simulate(const engine::EmitterConfig& config, float seconds) {
    engine::ParticleEmitter emitter(config, 7);
    Motion m;
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < seconds; t += dt) {
        emitter.update(dt);
        for (const engine::Particle& p : emitter.particles()) {
            // Particles that move by a changing radius may have no velocity, so the radius speed
            // is tested too. The small threshold keeps rounding from counting as motion.
            if (std::hypot(p.velocity.x, p.velocity.y) > 1e-3f || std::fabs(p.radiusPerSecond) > 1e-3f) m.moved = true;
            m.reach = std::max(m.reach, std::hypot(p.position.x, p.position.y));
            m.minX = std::min(m.minX, p.position.x);
            m.maxX = std::max(m.maxX, p.position.x);
            m.minY = std::min(m.minY, p.position.y);
            m.maxY = std::max(m.maxY, p.position.y);
        }
        m.peakCount = std::max(m.peakCount, emitter.particleCount());
    }
    for (const engine::Particle& p : emitter.particles()) {
        // The division is inside the loop, so with no particle alive it does not run and the means
        // stay 0 instead of becoming NaN.
        m.meanX += p.position.x / static_cast<float>(emitter.particleCount());
        m.meanY += p.position.y / static_cast<float>(emitter.particleCount());
    }
    m.runningAtEnd = emitter.isRunning();
    return m;
}

const char* const kParticleFiles[] = {
    "eventPartical1.plist", "Car_Particle_Star.plist", "Car_Particle_Snow.plist", "leafBlower.plist",
    "car-Compl_FS_Star_1.plist", "car_Sky_Blast_1.plist", "Car_Sky_Blast_NEW_1.plist", "Car_Bottom_Blast_NEw_2.plist",
};

// A file that does not parse gives a default-constructed config instead of a failure here, because
// a function that returns a value cannot use ASSERT. The callers then check the default values.
engine::EmitterConfig loadEmitter(const std::string& file) {
    std::optional<engine::Value> root = engine::parsePropertyList(readFile(kRoot / file));
    if (!root || !root->isMap()) return {};
    return engine::emitterConfigFromProperties(engine::propertiesFromValueMap(root->asMap()));
}

// Each file reads, carries a picture that decodes (white, to take the particle colours), and
// names no file the build does not make.
TEST(ParticleFiles, ReadWithAPictureAndNameNoMissingFile) {
    for (const char* file : kParticleFiles) {
        SCOPED_TRACE(file);
        engine::EmitterConfig c = loadEmitter(file);
        EXPECT_GT(c.maxParticles, 0);
        EXPECT_GT(c.lifespan, 0.0f);
        EXPECT_GT(c.startSize, 0.0f);
        // The file name is optional, since the picture itself is embedded. It is checked only when
        // the config has one.
        if (!c.textureFileName.empty()) EXPECT_TRUE(fs::exists(kRoot / c.textureFileName)) << c.textureFileName;
        cairo_surface_t* picture = engine::decodeEmbeddedImage(c.textureImageData);
        ASSERT_NE(picture, nullptr) << "embedded picture does not decode";
        int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        EXPECT_GE(w, 16);
        EXPECT_GE(h, 16);
        // Cairo asks for a flush before the pixels of a surface are read directly, so that pending
        // drawing has reached memory.
        cairo_surface_flush(picture);
        const unsigned char* data = cairo_image_surface_get_data(picture);
        int stride = cairo_image_surface_get_stride(picture);
        int opaque = 0, coloured = 0;
        double brightest = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t px = row[x];
                unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
                if (a > 128) {
                    ++opaque;
                    // The pixels are premultiplied, so the darkest channel is divided by alpha to
                    // get the true shade. With alpha 200 and all channels at 190 it is 255 * 190 /
                    // 200 = 242, which passes the limit of 240 below. Pixels of alpha 128 or less
                    // are left out, as rounding weighs more there.
                    brightest = std::max(brightest, 255.0 * std::min({r, g, b}) / a);
                }
                // A difference of up to 2 between channels is allowed as rounding; anything more
                // counts as a tint.
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 2;
            }
        }
        // More than a fiftieth of the pixels must be mostly opaque: for a 64 x 64 picture 4096 /
        // 50 is 81, so at least 82.
        EXPECT_GT(opaque, w * h / 50) << "the picture is nearly empty";
        // The emitter's colours multiply the picture: it must be white, greys only for shading.
        EXPECT_EQ(coloured, 0);
        EXPECT_GE(brightest, 240.0);
        cairo_surface_destroy(picture);
    }
}

TEST(ParticleFiles, BurstsStopByThemselvesWithinTheirReach) {
    struct Case {
        const char* file;
        float maxDuration, minReach, maxReach, maxLife;
    };
    const Case cases[] = {
        // Confetti flies well clear of the button it bursts from (the largest is about 200
        // points across) but stays on the screen's scale; the fireworks fill a good part of the
        // sky above the finish.
        {"eventPartical1.plist", 0.5f, 220.0f, 560.0f, 2.0f},
        {"car_Sky_Blast_1.plist", 0.2f, 220.0f, 420.0f, 1.8f},
        {"Car_Sky_Blast_NEW_1.plist", 0.2f, 220.0f, 340.0f, 1.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        engine::EmitterConfig c = loadEmitter(k.file);
        EXPECT_GT(c.duration, 0.0f) << "must not emit forever";
        EXPECT_LE(c.duration, k.maxDuration);
        // Base life plus variance is the longest a particle can live. Together with maxDuration
        // this bounds the whole effect: at most 0.5 s of emission and under 2 s of life for the
        // confetti, so 3 s of simulation below is enough for it to end.
        EXPECT_LT(c.lifespan + c.lifespanVariance, k.maxLife);
        // Nearly every particle comes out within the short emission.
        EXPECT_GE(c.emissionRate * c.duration, 0.8f * static_cast<float>(c.maxParticles));
        Motion m = simulate(c, 3.0f);
        EXPECT_FALSE(m.runningAtEnd) << "still running after 3 s";
        EXPECT_GE(m.reach, k.minReach);
        EXPECT_LE(m.reach, k.maxReach);
        EXPECT_EQ(c.positionType, engine::PositionType::Free);
    }
}

TEST(ParticleFiles, StarsTwinkleInPlaceOverTheWholeSky) {
    for (const char* file : {"Car_Particle_Star.plist", "car-Compl_FS_Star_1.plist"}) {
        SCOPED_TRACE(file);
        engine::EmitterConfig c = loadEmitter(file);
        EXPECT_EQ(c.duration, engine::kDurationForever);
        EXPECT_GE(c.sourcePositionVariance.x, 400.0f);
        EXPECT_GE(c.sourcePositionVariance.y, 300.0f);
        Motion m = simulate(c, 20.0f);
        EXPECT_TRUE(m.runningAtEnd);
        EXPECT_GE(m.peakCount, 20);
        EXPECT_GT(m.maxX - m.minX, 700.0f);
        EXPECT_GT(m.maxY - m.minY, 500.0f);
    }
    // Only the night file has to stand still; the loop above sets no such limit on the other one.
    Motion night = simulate(loadEmitter("Car_Particle_Star.plist"), 10.0f);
    EXPECT_FALSE(night.moved) << "night stars should not drift";
}

TEST(ParticleFiles, SnowFallsAcrossTheMountainAndTheFountainRisesModestly) {
    engine::EmitterConfig snow = loadEmitter("Car_Particle_Snow.plist");
    EXPECT_EQ(snow.duration, engine::kDurationForever);
    Motion s = simulate(snow, 12.0f);
    EXPECT_GT(s.maxX - s.minX, 800.0f) << "snow across the mountain's width";
    // Y points up, so falling shows as negative values. The mean is taken over the flakes alive
    // after 12 s, and the maxY limit below makes sure that none rises noticeably above the
    // emitter.
    EXPECT_LT(s.meanY, -100.0f) << "snow falls";
    EXPECT_LT(s.minY, -300.0f) << "flakes live long enough to fall a mountain's height";
    EXPECT_LT(s.maxY, 30.0f);

    engine::EmitterConfig fountain = loadEmitter("Car_Bottom_Blast_NEw_2.plist");
    EXPECT_EQ(fountain.duration, engine::kDurationForever);
    Motion f = simulate(fountain, 6.0f);
    EXPECT_TRUE(f.runningAtEnd);
    EXPECT_GT(f.maxY, 150.0f) << "shoots up from below the edge";
    EXPECT_LT(f.maxY, 400.0f) << "keeps clear of the popup";
    EXPECT_LT(f.maxX - f.minX, 400.0f);
}

// The game turns the leaf system 95 degrees clockwise and caps it at 10 particles and 2 s.
TEST(ParticleFiles, LeavesBlowOutAlongYAndFallAlongX) {
    // Turned 95 degrees clockwise, the file's +x becomes about (-0.09, -1.0), which is down, and
    // its +y about (1.0, -0.09), which is to the right. Hence gravity must lie along +x and the
    // blowing along +y.
    engine::EmitterConfig c = loadEmitter("leafBlower.plist");
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_FLOAT_EQ(c.duration, 2.0f);
    EXPECT_GT(c.gravity.gravity.x, 0.0f);
    engine::ParticleEmitter early(c, 3);
    // Sixty steps make one second, half of the emission time, when leaves are still being blown
    // out. With none alive the mean stays 0 and the check fails.
    for (int i = 0; i < 60; ++i) early.update(1.0f / 60.0f);
    float meanY = 0;
    for (const engine::Particle& p : early.particles()) meanY += p.position.y / static_cast<float>(early.particleCount());
    EXPECT_GT(meanY, 40.0f) << "blown out to the side (file +y)";
    Motion m = simulate(c, 6.0f);
    EXPECT_LE(m.peakCount, 10);
    EXPECT_GE(m.peakCount, 5);
    EXPECT_GT(m.maxX, 150.0f) << "falls (file +x)";
    EXPECT_FALSE(m.runningAtEnd);
}

// ---------------------------------------------------------------------------------------------
// Main-screen character

class Character : public ::testing::Test {
protected:
    // Both parsers put their message in the same string, which is printed when a result is empty.
    // The tests give their poses the address of the skeleton member, which lives as long as the
    // test.
    void SetUp() override {
        std::string error;
        std::optional<engine::SkeletonData> s = engine::parseSkeletonJson(readFile(kRoot / "char_1.json"), 1.0f, error);
        ASSERT_TRUE(s) << "char_1.json: " << error;
        skeleton = std::move(*s);
        std::optional<engine::Atlas> a = engine::parseAtlas(readFile(kRoot / "char_1.atlas"), error);
        ASSERT_TRUE(a) << "char_1.atlas: " << error;
        atlas = std::move(*a);
    }
    engine::SkeletonData skeleton;
    engine::Atlas atlas;
};

TEST_F(Character, HasTheFiveAnimationsTheMainScreenPlays) {
    for (const char* name : {"idle2", "idle3", "laugh2", "laugh", "idle"}) {
        const engine::AnimationData* a = skeleton.findAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->duration, 0.5f) << name;
        EXPECT_FALSE(a->bones.empty()) << name;
    }
}

// Every attachment shows a region of the page at the region's own size; regions lie on the
// page without overlapping, and each holds a drawing.
TEST_F(Character, AttachmentsUseRegionsThatExistOnThePage) {
    // One page is required because the size and pixel checks below read every region from page 0.
    ASSERT_EQ(atlas.pages.size(), 1u);
    cairo_surface_t* page = cairo_image_surface_create_from_png((kRoot / atlas.pages[0].file).c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << atlas.pages[0].file;
    EXPECT_EQ(cairo_image_surface_get_width(page), atlas.pages[0].width);
    EXPECT_EQ(cairo_image_surface_get_height(page), atlas.pages[0].height);

    size_t used = 0;
    // The skin is indexed by slot number, in step with the slots list, and maps attachment names
    // to attachments. The region is looked up by the attachment's path, which need not equal its
    // name.
    for (size_t slot = 0; slot < skeleton.slots.size(); ++slot) {
        for (const auto& [name, attachment] : skeleton.skin[slot]) {
            SCOPED_TRACE(skeleton.slots[slot].name + "/" + name);
            const engine::AtlasRegion* r = atlas.findRegion(attachment.path);
            ASSERT_NE(r, nullptr) << "no region " << attachment.path;
            EXPECT_FLOAT_EQ(attachment.width, static_cast<float>(r->originalWidth));
            EXPECT_FLOAT_EQ(attachment.height, static_cast<float>(r->originalHeight));
            ++used;
        }
    }
    // Without a least count, an empty skin would pass the loop above with nothing checked.
    EXPECT_GE(used, 8u);
    // Setup attachments are in the skin.
    for (size_t slot = 0; slot < skeleton.slots.size(); ++slot)
        if (!skeleton.slots[slot].attachment.empty())
            EXPECT_NE(skeleton.findAttachment(static_cast<int>(slot), skeleton.slots[slot].attachment), nullptr);

    const unsigned char* data = cairo_image_surface_get_data(page);
    int stride = cairo_image_surface_get_stride(page);
    for (size_t i = 0; i < atlas.regions.size(); ++i) {
        const engine::AtlasRegion& r = atlas.regions[i];
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, atlas.pages[0].width);
        EXPECT_LE(r.y + r.height, atlas.pages[0].height);
        for (size_t j = i + 1; j < atlas.regions.size(); ++j) {
            const engine::AtlasRegion& o = atlas.regions[j];
            // Two boxes are apart if one ends at or before the start of the other on either axis.
            // Touching is allowed: a region at x 0 and 64 wide may have a neighbour at x 64.
            // Starting j at i + 1 tests each pair once.
            bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
            EXPECT_TRUE(apart) << "overlaps " << o.name;
        }
        int drawn = 0;
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels. A 100 x 60 region needs more than 300 pixels with alpha above 128.
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                drawn += (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) > 128;
        EXPECT_GT(drawn, r.width * r.height / 20) << "region is nearly empty";
    }
    cairo_surface_destroy(page);
}

// The corners of every shown attachment in skeleton space, for a pose.
std::vector<engine::Vec2> attachmentCorners(const engine::SkeletonData& s, engine::SkeletonPose& pose) {
    // The world matrices must be worked out after the last change to the pose, since the corners
    // below are built from them. This is why the pose is not const.
    pose.updateWorldTransforms();
    std::vector<engine::Vec2> out;
    for (size_t slot = 0; slot < s.slots.size(); ++slot) {
        const engine::RegionAttachment* a = s.findAttachment(static_cast<int>(slot), pose.slots()[slot].attachment);
        // A slot that shows nothing in this pose adds no corners.
        if (!a) continue;
        float r = a->rotation * 3.14159265f / 180.0f;
        // The first two numbers are where the attachment's x axis goes, the next two its y axis,
        // the last two its offset. Rotated by 90 degrees at scale 1, the point (10, 0) lands on
        // (0, 10) plus the offset.
        engine::Affine local{std::cos(r) * a->scaleX, std::sin(r) * a->scaleX, -std::sin(r) * a->scaleY,
                             std::cos(r) * a->scaleY, a->x, a->y};
        engine::Affine m = pose.bones()[static_cast<size_t>(s.slots[slot].bone)].world * local;
        // An attachment is centred on its own origin, so its corners lie half a width and half a
        // height to each side.
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) out.push_back(m.apply({sx * a->width, sy * a->height}));
    }
    return out;
}

// The game places the skeleton's origin where the character stands.
TEST_F(Character, StandsOnItsOriginAndIsASensibleSize) {
    engine::SkeletonPose pose(&skeleton);
    pose.setToSetupPose();
    // These are the corners of the attachment boxes, not of the drawn ink, so a transparent margin
    // in a picture counts towards the size and the foot line.
    std::vector<engine::Vec2> corners = attachmentCorners(skeleton, pose);
    ASSERT_FALSE(corners.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (engine::Vec2 p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minY, 0.0f, 4.0f) << "feet on the origin";
    EXPECT_NEAR((minX + maxX) / 2, 0.0f, 30.0f) << "centred over the origin";
    // Shown at 0.6 on the main screen: about 120..240 points tall there.
    EXPECT_GE(maxY - minY, 200.0f);
    EXPECT_LE(maxY - minY, 400.0f);
}

// "idle2" and "idle" loop: their last pose must be their first, or the character jerks each turn.
TEST_F(Character, LoopingAnimationsEndWhereTheyStart) {
    for (const char* name : {"idle2", "idle"}) {
        SCOPED_TRACE(name);
        const engine::AnimationData* a = skeleton.findAnimation(name);
        ASSERT_NE(a, nullptr);
        // Both poses begin from the setup pose, so whatever the animation does not key is equal in
        // both and only keyed values can differ.
        engine::SkeletonPose start(&skeleton), end(&skeleton);
        start.setToSetupPose();
        start.apply(*a, 0.0f);
        end.setToSetupPose();
        end.apply(*a, a->duration);
        for (size_t b = 0; b < skeleton.bones.size(); ++b) {
            SCOPED_TRACE(skeleton.bones[b].name);
            // Angles are compared modulo a full turn: 350 and -10 degrees differ by 360, whose
            // remainder is 0, so they count as the same pose.
            EXPECT_NEAR(std::remainder(start.bones()[b].rotation - end.bones()[b].rotation, 360.0f), 0.0f, 0.01f);
            EXPECT_NEAR(start.bones()[b].x, end.bones()[b].x, 0.01f);
            EXPECT_NEAR(start.bones()[b].y, end.bones()[b].y, 0.01f);
            EXPECT_NEAR(start.bones()[b].scaleX, end.bones()[b].scaleX, 0.001f);
            EXPECT_NEAR(start.bones()[b].scaleY, end.bones()[b].scaleY, 0.001f);
        }
        for (size_t s = 0; s < skeleton.slots.size(); ++s) EXPECT_EQ(start.slots()[s].attachment, end.slots()[s].attachment);
    }
}

// The laughs show the laughing face at their height, and every keyed attachment exists.
TEST_F(Character, LaughsShowTheLaughingFace) {
    int mouth = skeleton.findSlot("mouth");
    // A missing slot gives a negative number, which must be caught before the cast to size_t turns
    // it into a huge index.
    ASSERT_GE(mouth, 0);
    for (const char* name : {"laugh", "laugh2"}) {
        const engine::AnimationData* a = skeleton.findAnimation(name);
        ASSERT_NE(a, nullptr);
        engine::SkeletonPose pose(&skeleton);
        pose.setToSetupPose();
        pose.apply(*a, a->duration / 2);
        // The face is recognised only by the mouth slot showing another attachment than in the
        // setup pose halfway through the animation. Moving the laugh's keys away from the middle
        // can therefore fail this check.
        EXPECT_NE(pose.slots()[static_cast<size_t>(mouth)].attachment, skeleton.slots[static_cast<size_t>(mouth)].attachment) << name;
    }
    // This goes through all animations, not just the laughs. A key with an empty name has no
    // attachment to look up and is passed over.
    for (const engine::AnimationData& a : skeleton.animations)
        for (const engine::SlotTimeline& t : a.slots)
            if (t.kind == engine::SlotTimeline::Kind::Attachment)
                for (const auto& key : t.keys)
                    if (!key.attachment.empty())
                        EXPECT_NE(skeleton.findAttachment(t.slot, key.attachment), nullptr) << a.name << ": " << key.attachment;
}

}  // namespace
