// The paged scroll layer: a drag follows the finger, a release snaps to the neighbouring page
// past a seventh of the page width (with "scroll.mp3") and springs back otherwise.
#include <vector>

#include "Classes/widgets/PageScrollLayer.h"
#include "GameFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace {

// Counts the touches that reach a set-based layer registered behind the scroll layer.
class Behind : public engine::Layer {
public:
    static Behind* create() { return engine::createNode<Behind>(); }
    void onTouchesBegan(const engine::TouchSet&) override { ++began; }
    int began = 0;
};

class PageScroll : public GameFixture {
protected:
    // A screen whose scroll layer holds `count` empty pages.
    void build(int count, int offset = 0, engine::Rect area = {0, 0, 1024, 768}) {
        engine::Scene* scene = engine::Scene::create();
        screen = Behind::create();
        screen->setTouchEnabled(true);
        scene->addChild(screen);
        pages.clear();
        for (int i = 0; i < count; ++i) pages.push_back(engine::Layer::create());
        scroll = PageScrollLayer::create(pages, offset, area);
        screen->addChild(scroll, 20);
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    // Finger down at x0, moved in steps to x1 and lifted there, all at y 400.
    void drag(float x0, float x1, int steps = 4) {
        down(x0, 400);
        for (int i = 1; i <= steps; ++i) move(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps), 400);
        up(x1, 400);
    }

    void settle() { wait(0.5); }

    int scrollSounds() const {
        int n = 0;
        for (const auto& effect : sound_->playedEffects()) n += effect == "scroll.mp3";
        return n;
    }

    Behind* screen = nullptr;
    std::vector<engine::Layer*> pages;
    PageScrollLayer* scroll = nullptr;
};

TEST_F(PageScroll, PagesStandSideBySideAndTheLayerShowsPageOne) {
    build(3);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getPageWidth(), 1024);
    EXPECT_EQ(scroll->getPageCount(), 3);
    EXPECT_EQ(scroll->getCurrentScreen(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i]->getParent(), scroll);
        EXPECT_EQ(pages[i]->getPosition(), engine::Vec2(1024.0f * static_cast<float>(i), 0));
        EXPECT_EQ(pages[i]->getAnchorPoint(), engine::Vec2(0, 0));
    }
    EXPECT_EQ(scroll->getPosition(), engine::Vec2(0, 0));
}

TEST_F(PageScroll, ReleaseSnapsPastASeventhOfThePageAndSpringsBackOtherwise) {
    struct Case {
        const char* what;
        int startPage;
        float from, to;
        int page;
        bool sound;
    };
    const Case cases[] = {
        {"146 to the left springs back", 1, 600, 454, 1, false},
        {"147 to the left turns to the next page", 1, 600, 453, 2, true},
        {"147 to the right turns back", 2, 400, 547, 1, true},
        {"146 to the right springs back", 2, 400, 546, 2, false},
        {"left on the last page springs back", 3, 900, 100, 3, false},
        {"right on the first page springs back", 1, 100, 900, 1, false},
        {"a tap stays", 2, 512, 512, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(3);
        scroll->GoToPage(c.startPage);
        settle();
        sound_->clear();
        drag(c.from, c.to);
        EXPECT_EQ(scroll->getCurrentScreen(), c.page);
        settle();
        EXPECT_FLOAT_EQ(scroll->getPositionX(), scroll->PageX(c.page));
        EXPECT_FLOAT_EQ(scroll->getPositionY(), 0);
        EXPECT_EQ(scrollSounds(), c.sound ? 1 : 0);
        engine::Director::shared().end();
    }
}

TEST_F(PageScroll, TheSeventhFollowsThePageWidthGivenByTheOffset) {
    // 1024 - 24 = 1000-point pages: a seventh is 142.
    build(2, 24);
    EXPECT_EQ(scroll->getPageWidth(), 1000);
    EXPECT_EQ(pages[1]->getPositionX(), 1000);
    drag(600, 458);
    EXPECT_EQ(scroll->getCurrentScreen(), 1);
    drag(600, 457);
    EXPECT_EQ(scroll->getCurrentScreen(), 2);
    settle();
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -1000);
}

TEST_F(PageScroll, ThePageFollowsTheFingerInsideTheTouchAreaOnly) {
    build(3, 0, {0, 0, 1024, 600});
    scroll->GoToPage(2);
    settle();
    down(600, 400);
    move(520, 400);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -1024 - 80);
    // Outside the area the layer stays where the last move inside left it...
    move(300, 700);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -1024 - 80);
    // ...and a release outside springs back, however long the drag.
    up(300, 700);
    EXPECT_EQ(scroll->getCurrentScreen(), 2);
    settle();
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -1024);
    EXPECT_EQ(scrollSounds(), 0);
}

TEST_F(PageScroll, ANewSlideTakesOverFromARunningOne) {
    build(3);
    scroll->GoToPage(2);
    frames(3);
    scroll->GoToPage(3);
    EXPECT_EQ(scroll->getCurrentScreen(), 3);
    settle();
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -2048);

    // Back to page 1 and, mid-slide, the finger drags: the page follows the finger, not the
    // slide it interrupted.
    scroll->GoToPage(1);
    frames(3);
    down(500, 400);
    move(450, 400);
    frames(30);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -50);
    up(450, 400);
    settle();
    EXPECT_FLOAT_EQ(scroll->getPositionX(), 0);
}

TEST_F(PageScroll, TheSlideOvershootsAndSettles) {
    build(2);
    scroll->moveToNextPage();
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        furthest = std::min(furthest, scroll->getPositionX());
    }
    EXPECT_LT(furthest, -1024.0f);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), -1024);
    scroll->moveToPreviousPage();
    EXPECT_EQ(scroll->getCurrentScreen(), 1);
}

TEST_F(PageScroll, TheLayerIsKeptOnTheBaseLine) {
    build(2);
    scroll->setPositionY(35);
    frames(1);
    EXPECT_FLOAT_EQ(scroll->getPositionY(), 0);
}

TEST_F(PageScroll, ButtonsOnPagesKeepTheirTouchesAndLayersBehindStillSeeTheRest) {
    build(2);
    int fired = 0;
    auto* item = engine::MenuItemImage::create("cs_paper.png", "cs_paper.png", [&](engine::MenuItem*) { ++fired; });
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(512, 400);
    // Added while the scene runs, as screens add popups: it registers on entering.
    pages[0]->addChild(menu);
    frames(1);

    // A drag that starts on the button belongs to its menu: no page turns.
    drag(512, 200);
    EXPECT_EQ(scroll->getCurrentScreen(), 1);
    EXPECT_EQ(screen->began, 0);
    down(512, 400);
    up(512, 400);
    EXPECT_EQ(fired, 1);

    // A drag beside it turns the page, and the layer behind saw that touch too.
    drag(900, 60);
    EXPECT_EQ(scroll->getCurrentScreen(), 2);
    EXPECT_EQ(screen->began, 1);
}

TEST_F(PageScroll, ACancelledTouchLeavesNoPageHalfDragged) {
    build(2);
    down(600, 400);
    move(400, 400);
    engine::Director::shared().handleTouchesCancel({view(0, 400, 400)});
    frames(1);
    settle();
    EXPECT_EQ(scroll->getCurrentScreen(), 1);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), 0);
}

}  // namespace

TEST_F(PageScroll, ArrowAndPageKeysTurnThePagesAsASwipeDoes) {
    struct Step {
        engine::Key key;
        int page;
        bool sound;
    };
    const Step steps[] = {
        {engine::Key::Left, 1, false},     // nothing before the first page
        {engine::Key::Right, 2, true},     {engine::Key::PageDown, 3, true},
        {engine::Key::Right, 3, false},    // nor after the last
        {engine::Key::PageUp, 2, true},    {engine::Key::Left, 1, true},
    };
    build(3);
    for (const Step& s : steps) {
        SCOPED_TRACE(engine::keyName(s.key));
        sound_->clear();
        engine::Director::shared().handleKeyDown(s.key);
        engine::Director::shared().handleKeyUp(s.key);
        frames(1);
        settle();
        EXPECT_EQ(scroll->getCurrentScreen(), s.page);
        EXPECT_FLOAT_EQ(scroll->getPositionX(), scroll->PageX(s.page));
        EXPECT_EQ(scrollSounds(), s.sound ? 1 : 0);
    }
    // Touches held back (a popup open): the keys are left alone too.
    scroll->setTouchEnabled(false);
    engine::Director::shared().handleKeyDown(engine::Key::Right);
    frames(1);
    settle();
    EXPECT_EQ(scroll->getCurrentScreen(), 1);
}
