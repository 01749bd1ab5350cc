// Every text the game shows, in each of its eleven languages, read whole where it stands: GO
// on its plate, the loading word on its sign with its dots, the gallery's help and delete
// question inside the message board's stitched border. Nothing runs past its place, no line
// breaks inside a word, and the loading word keeps its place while the dots grow.
#include <string>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/TextFit.h"
#include "Classes/widgets/PhotoNote.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Image.h"
#include "gallery_fixture.h"

namespace {

constexpr int kLanguages = 11;

class TextFit : public GalleryFixture {
protected:
    Phase_1* openDesign() {
        Previous_Car_On = false;
        engine::Scene* scene = Phase_1::scene();
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return static_cast<Phase_1*>(scene->getChildren().front());
    }
    SaveCar_Screen* openGallery() {
        engine::Scene* scene = SaveCar_Screen::scene();
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return static_cast<SaveCar_Screen*>(scene->getChildren().front());
    }
    // The popup's message label and its board.
    static engine::Label* messageOf(engine::Node* popup) {
        for (engine::Node* child : popup->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    }
    static engine::Sprite* boardOf(engine::Node* popup) {
        for (engine::Node* child : popup->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getSpriteName() == "MSG_Popup_BG.png") return sprite;
        }
        return nullptr;
    }
    static bool inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
               inner.maxY() <= outer.maxY();
    }
    static std::string describe(const engine::Rect& r) {
        return std::to_string(r.minX()) + ".." + std::to_string(r.maxX()) + " x " + std::to_string(r.minY()) + ".." +
               std::to_string(r.maxY());
    }
};

// GO sits on the plate's face: every point of its ink box, grown by 6 points, is on the
// opaque picture of the plate, and it is no smaller than a child reads at a glance.
TEST_F(TextFit, GoStaysOnItsPlateInEveryLanguage) {
    engine::Image* plate = engine::Image::createFromFile(engine::FileUtils::shared().fullPathForFilename("Ph1_go-button.png"));
    ASSERT_NE(plate, nullptr);
    engine::RefPtr<engine::Image> keep(plate);  // outlives the frames' release pool
    for (int language = 0; language < kLanguages; ++language) {
        LanguageID = language;
        Phase_1* design = openDesign();
        engine::Label* go = design->GO_Label;
        ASSERT_NE(go, nullptr);
        SCOPED_TRACE(go->getString());
        EXPECT_GE(go->getFontSize(), 36);
        engine::Rect ink = go->inkBox();  // in the plate picture's points, y up
        int outside = 0;
        for (float y = ink.minY() - 6; y <= ink.maxY() + 6; y += 2) {
            for (float x = ink.minX() - 6; x <= ink.maxX() + 6; x += 2) {
                if (plate->pixel(static_cast<int>(x), plate->height() - 1 - static_cast<int>(y)).a < 200) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << describe(ink);
        engine::Director::shared().end();
    }
}

// The loading word: the same size in every language, its four texts on the sign, and the
// word itself never moves as the dots are added (from its right end when it reads right to
// left).
TEST_F(TextFit, TheLoadingWordKeepsItsPlaceWhileItsDotsGrow) {
    for (int language = 0; language < kLanguages; ++language) {
        LanguageID = language;
        Phase_1* design = openDesign();
        engine::Label* label = design->Loading_Label;
        SCOPED_TRACE(label->getString());
        EXPECT_GE(label->getFontSize(), 40) << "not small in any language";
        bool rightToLeft = label->layoutReport().rightToLeft;
        EXPECT_EQ(rightToLeft, language == 8);
        float anchorEdge = 0;
        for (int step = 0; step < 4; ++step) {
            engine::Rect ink = label->inkBox();  // in the loading layer, shown at (0, 0)
            EXPECT_TRUE(ink.minX() >= 300 && ink.maxX() <= 920) << "on the sign: " << describe(ink);
            EXPECT_NEAR(ink.midY(), 324, 8) << "the letters in the sign's middle: " << describe(ink);
            float edge = rightToLeft ? ink.maxX() : ink.minX();
            if (step == 0) anchorEdge = edge;
            EXPECT_NEAR(edge, anchorEdge, 1.0f) << "step " << step;
            design->Loading_Effect();
        }
        engine::Director::shared().end();
    }
}

// The gallery's two messages stay inside the board's stitched border (36 points in from the
// board's edge), the delete question above the YES and NO buttons, and every word whole.
TEST_F(TextFit, GalleryMessagesStayInsideTheBoardsBorderInEveryLanguage) {
    saveCars({0});
    for (int language = 0; language < kLanguages; ++language) {
        LanguageID = language;
        SaveCar_Screen* gallery = openGallery();
        for (engine::Node* popup : {static_cast<engine::Node*>(gallery->InstructionPopup),
                                    static_cast<engine::Node*>(gallery->DeletePopup)}) {
            engine::Label* message = messageOf(popup);
            engine::Sprite* board = boardOf(popup);
            ASSERT_NE(message, nullptr);
            ASSERT_NE(board, nullptr);
            SCOPED_TRACE(message->getString());
            engine::Rect b = board->boundingBox();
            engine::Rect border(b.minX() + 36, b.minY() + 36, b.size.width - 72, b.size.height - 72);
            engine::Rect clear(border.minX() + 8, border.minY() + 8, border.size.width - 16, border.size.height - 16);
            engine::Rect ink = message->inkBox();
            EXPECT_TRUE(inside(ink, clear)) << describe(ink) << " in " << describe(clear);
            EXPECT_FALSE(BreaksInsideWord(message->layoutReport()));
            EXPECT_GE(message->getFontSize(), 30);
            if (popup == gallery->DeletePopup) {
                for (engine::Node* child : popup->getChildren()) {
                    auto* menu = dynamic_cast<engine::Menu*>(child);
                    if (menu == nullptr || menu->getChildren().empty()) continue;
                    engine::Node* button = menu->getChildren().front();
                    if (static_cast<engine::MenuItemImage*>(button)->getContentSize().width > 400) continue;  // the veil
                    engine::Rect box = button->boundingBox();
                    box.origin = box.origin + menu->getPosition();  // in the popup's points
                    EXPECT_GT(ink.minY(), box.maxY()) << "above the buttons";
                }
            }
        }
        engine::Director::shared().end();
    }
}

// The photo note's caption stays on the screen, on its dark band, in every language.
TEST_F(TextFit, ThePhotoNoteCaptionStaysOnItsBand) {
    for (int language = 0; language < kLanguages; ++language) {
        LanguageID = language;
        PhotoNote* note = PhotoNote::create("", VrelMultiLanguageString("Photo saved!"));
        engine::RefPtr<PhotoNote> keep(note);
        SCOPED_TRACE(note->label->getString());
        engine::Rect ink = note->label->inkBox();
        EXPECT_TRUE(inside(ink, engine::Rect(12, 12, 1000, 744))) << describe(ink);
        bool onBand = false;
        for (engine::Node* child : note->getChildren()) {
            if (dynamic_cast<engine::LayerColor*>(child) == nullptr) continue;
            onBand = onBand || inside(ink, child->boundingBox());
        }
        EXPECT_TRUE(onBand) << describe(ink);
    }
}

// A line of a box that ends inside a word is found; a break at a space, a Japanese phrase mark
// or between Chinese characters is not.
TEST(TextBreaks, ALineEndingInsideAWordIsFound) {
    struct Case {
        std::vector<std::string> lines;
        bool inside;
    };
    const Case cases[] = {
        {{"Wil je het echt ", "verwijderen?"}, false},
        {{"Wil je het echt verwijder", "en?"}, true},
        {{"本当に\u200b", "消しても\u200b", "いいですか？"}, false},
        {{"本当に消し", "てもいいですか？"}, true},
        {{"你确定要删", "除吗？"}, false},
        {{"Hop\u00a0!"}, false},
    };
    for (const Case& c : cases) {
        engine::TextReport report;
        report.lineTexts = c.lines;
        EXPECT_EQ(BreaksInsideWord(report), c.inside) << c.lines.front();
    }
}

}  // namespace
