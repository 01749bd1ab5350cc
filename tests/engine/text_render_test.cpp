// Labels as pictures: every language of the game shows without missing glyphs, through the
// AlwaysNever alias; boxes align and wrap the text; the picture is white for tinting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

// The measured result of inkOf(): the box around the visible pixels of a texture, their number and
// their colour. The tests render a text, measure it and compare the numbers, so they check where
// text lands without a stored reference picture. The bounds start inside out, minimum huge and
// maximum -1, so the first inked pixel sets all four. With no ink they stay that way, so look at
// `pixels` before trusting them.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int pixels = 0;
    bool onlyWhite = true;  // every inked pixel is premultiplied white (r = g = b = a)
};

Ink inkOf(const Texture& t) {
    Ink ink;
    // Cairo may still hold drawing back, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(t.surface());
    const unsigned char* data = cairo_image_surface_get_data(t.surface());
    int stride = cairo_image_surface_get_stride(t.surface());
    for (int y = 0; y < t.pixelsHigh(); ++y)
        for (int x = 0; x < t.pixelsWide(); ++x) {
            uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            uint32_t a = p >> 24;
            // Pixels below about a quarter of full opacity are skipped, so the faint smoothed
            // edges of glyphs do not widen the box.
            if (a < 64) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            // In premultiplied white each colour channel equals alpha: half-opaque white is
            // 0x80808080, while 0x80ffffff would fail. One wrong pixel turns the flag off for
            // good.
            ink.onlyWhite = ink.onlyWhite && ((p >> 16) & 0xff) == a && ((p >> 8) & 0xff) == a && (p & 0xff) == a;
        }
    return ink;
}

class Text : public ::testing::Test {
protected:
    // The pool is shared by the process, so it is drained after each test and objects left in it
    // do not carry over into the next one.
    void TearDown() override { ReleasePool::shared().drain(); }
    TextRenderer& text_ = TextRenderer::shared();
};

TEST_F(Text, EveryLanguageOfTheGameShowsWithoutMissingGlyphs) {
    struct Sample {
        const char* language;
        const char* sentence;
        const char* family;  // the face expected for it ("" = any)
    };
    const Sample samples[] = {
        {"en", "Design your car and drive it!", "Comfortaa"},
        {"fr", "Dessine ta voiture et conduis-la ! Très bien, garçon.", "Comfortaa"},
        {"de", "Gestalte dein Auto und fahre los! Schön, Größe.", "Comfortaa"},
        {"es", "¡Diseña tu coche y condúcelo! Señor, ¿sí?", "Comfortaa"},
        {"nl", "Ontwerp je auto en rijd ermee! Geweldig gedaan.", "Comfortaa"},
        {"ru", "Создай свою машину и поезжай! Молодец.", "Comfortaa"},
        {"zh", "设计你的汽车，然后开着它走吧！", ""},
        {"ja", "くるまをデザインして、はしらせよう！", ""},
        {"ko", "자동차를 디자인하고 운전해 보세요!", ""},
        {"ar", "صمم سيارتك ثم قدها! أحسنت.", ""},
        {"hi", "अपनी कार बनाओ और उसे चलाओ! बहुत बढ़िया।", ""},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.language);
        TextDefinition def;
        def.text = s.sentence;
        def.fontSize = 32;
        // describe() reports on the layout and render() makes the picture from the same
        // definition, so each sentence is checked both for the fonts chosen and for real ink.
        TextReport report = text_.describe(def);
        EXPECT_EQ(report.unknownGlyphs, 0);
        ASSERT_FALSE(report.families.empty());
        if (*s.family) {
            // Every family in the report must match, so a single accented letter taken from a
            // fallback font fails the sentence.
            for (const std::string& f : report.families) EXPECT_EQ(f, s.family);
        }
        for (const std::string& f : report.families) EXPECT_NE(f, "") << "a run without a font";
        RefPtr<Texture> t = text_.render(def);
        ASSERT_TRUE(t);
        Ink ink = inkOf(*t);
        EXPECT_GT(ink.pixels, 200);
        EXPECT_TRUE(ink.onlyWhite);
    }
}

TEST_F(Text, ArabicLettersTakeTheirJoinedForms) {
    // The same letter, alone and in the middle of a word, must be different glyphs.
    TextDefinition alone, joined;
    alone.text = "\u0628";               // beh, isolated
    joined.text = "\u0628\u0628\u0628";  // beh beh beh: initial, medial, final
    TextReport a = text_.describe(alone);
    TextReport j = text_.describe(joined);
    // These counts are asserted before the glyphs are indexed. Three letters must give three
    // glyphs, as a ligature would leave no middle one to compare.
    ASSERT_EQ(a.glyphs.size(), 1u);
    ASSERT_EQ(j.glyphs.size(), 3u);
    // The middle glyph is the medial form. Were the letters not joined, all three would be the
    // isolated glyph found in `a`.
    EXPECT_NE(j.glyphs[1], a.glyphs[0]);
    EXPECT_NE(j.glyphs[0], j.glyphs[1]);  // visual order: final form first, medial in the middle
}

TEST_F(Text, FontFileNamesMeanTheirFamily) {
    TextDefinition def;
    def.text = "Hello";
    def.fontName = "fonts/AlwaysNever.ttf";
    TextReport report = text_.describe(def);
    ASSERT_FALSE(report.families.empty());
    // A path with folder and extension is accepted as a font name, and the report gives the family
    // that was really used, not the name asked for.
    EXPECT_EQ(report.families[0], "Comfortaa");
}

TEST_F(Text, HorizontalAlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAlignment alignment;
        const char* text;
    };
    // Left and right are literal, also for a right-to-left sentence.
    for (const char* sentence : {"Go!", "\u0647\u064a\u0627"}) {
        int left = 0, centre = 0, right = 0;
        // The same sentence is drawn three times in a 300 x 60 box, and the middle of its ink is
        // kept per alignment. The three middles must then run left to right.
        for (TextAlignment a : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
            TextDefinition def;
            def.text = sentence;
            def.fontSize = 30;
            def.dimensions = Size(300, 60);
            def.alignment = a;
            RefPtr<Texture> t = text_.render(def);
            ASSERT_TRUE(t);
            EXPECT_EQ(t->pixelsWide(), 300);
            EXPECT_EQ(t->pixelsHigh(), 60);
            Ink ink = inkOf(*t);
            int middle = (ink.minX + ink.maxX) / 2;
            (a == TextAlignment::Left ? left : a == TextAlignment::Center ? centre : right) = middle;
            // Left means within 10 pixels of the left edge, even for the Arabic word, where a
            // layout that follows the reading direction would swap the sides. Columns run 0..299,
            // so ink past 289 is equally near the right edge.
            if (a == TextAlignment::Left) EXPECT_LT(ink.minX, 10) << sentence;
            if (a == TextAlignment::Right) EXPECT_GT(ink.maxX, 289) << sentence;
        }
        EXPECT_LT(left, centre) << sentence;
        EXPECT_NEAR(centre, 150, 8) << sentence;
        EXPECT_LT(centre, right) << sentence;
    }
}

TEST_F(Text, VerticalAlignmentPlacesTheTextInTheBoxHeight) {
    int tops[3];
    int i = 0;
    for (VerticalTextAlignment v :
         {VerticalTextAlignment::Top, VerticalTextAlignment::Center, VerticalTextAlignment::Bottom}) {
        TextDefinition def;
        def.text = "Hi";
        def.fontSize = 20;
        def.dimensions = Size(100, 200);
        def.verticalAlignment = v;
        RefPtr<Texture> t = text_.render(def);
        // Only the topmost inked row is kept, in the order Top, Center, Bottom, since the text is
        // the same each time and just its height in the box changes.
        tops[i++] = inkOf(*t).minY;
    }
    EXPECT_LT(tops[0], 30);
    // The box is 200 high, so its middle is row 100, and half of a 20 pixel line above that is 90.
    // The margin of 15 accepts 75..105, because ink starts somewhat below the top of the line.
    EXPECT_NEAR(tops[1], 100 - 10, 15);
    EXPECT_GT(tops[2], 160);
}

TEST_F(Text, LongTextWrapsAtWordsInsideTheBoxWidth) {
    TextDefinition def;
    def.text = "It saves up to 20 pictures. Then newer picture will replace the oldest one!";
    def.fontSize = 24;
    // A height of 0 sets no limit: the width of 200 makes the text wrap and the height follows
    // from the number of lines.
    def.dimensions = Size(200, 0);
    TextReport report = text_.describe(def);
    EXPECT_GE(report.lines, 3);
    // The reported width is that of the box, not of the longest line, and the picture's height
    // must agree with the reported one.
    EXPECT_EQ(report.size.width, 200);
    RefPtr<Texture> t = text_.render(def);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelsHigh(), static_cast<int>(report.size.height));
    EXPECT_GT(t->pixelsHigh(), 3 * 24);
    EXPECT_LE(inkOf(*t).maxX, 199);

    // Explicit line breaks count too, without a box.
    TextDefinition two;
    two.text = "one\ntwo";
    EXPECT_EQ(text_.describe(two).lines, 2);
}

TEST_F(Text, NaturalSizeFollowsTheTextAndTheFontSize) {
    TextDefinition small, big;
    small.text = big.text = "Level";
    small.fontSize = 20;
    big.fontSize = 40;
    RefPtr<Texture> a = text_.render(small);
    RefPtr<Texture> b = text_.render(big);
    ASSERT_TRUE(a && b);
    // Twice the font size should give about twice the picture. The margin is there because sizes
    // are whole pixels, and the cast to double keeps the division from dropping the fraction.
    EXPECT_NEAR(double(b->pixelsWide()) / a->pixelsWide(), 2.0, 0.15);
    EXPECT_NEAR(double(b->pixelsHigh()) / a->pixelsHigh(), 2.0, 0.15);
    EXPECT_GT(a->pixelsHigh(), 20);  // line height exceeds the em

    TextDefinition empty;
    // Empty text without a box has no size, so render() returns null and callers must check for
    // it. With a box the same empty text gives a blank picture of the box size.
    EXPECT_EQ(text_.render(empty), nullptr);
    empty.dimensions = Size(40, 20);
    RefPtr<Texture> box = text_.render(empty);
    ASSERT_TRUE(box);
    EXPECT_EQ(inkOf(*box).pixels, 0);
}

// Japanese lines break only where the text marks a phrase (a zero-width space) and Korean
// lines only at spaces: a word is never split while it fits the line. Other text is as before.
TEST_F(Text, JapaneseAndKoreanLinesBreakBetweenWordsOnly) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At size 40 a Japanese character is about 40 wide. The first two phrases have 3 + 4
    // characters, about 280, so they share a line of 290 but not one of 250. The last phrase has
    // 6, about 240, and fits either width alone. The mark or space at a break stays at the end of
    // the line before it.
    const Case cases[] = {
        {"本当に\u200b消しても\u200bいいですか？", 290, {"本当に\u200b消しても\u200b", "いいですか？"}},
        {"本当に\u200b消しても\u200bいいですか？", 250, {"本当に\u200b", "消しても\u200b", "いいですか？"}},
        {"정말 삭제할까요?", 220, {"정말 ", "삭제할까요?"}},
    };
    for (const Case& c : cases) {
        TextDefinition def;
        def.text = c.text;
        def.fontSize = 40;
        def.dimensions = {c.width, 0};
        TextReport report = text_.describe(def);
        EXPECT_EQ(report.lineTexts, c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(report.unknownGlyphs, 0) << c.text;
    }
    // A word wider than the whole line still breaks rather than run out of the box.
    TextDefinition def;
    // These 15 characters hold no phrase mark and need about 600, three times the line width, so
    // the rule against splitting words has to give way.
    def.text = "いいですかいいですかいいですか";
    def.fontSize = 40;
    def.dimensions = {200, 0};
    EXPECT_GT(text_.describe(def).lines, 1);
    EXPECT_LE(text_.describe(def).size.width, 200);
}

}  // namespace
