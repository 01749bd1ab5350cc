/*
 * Lays pages side by side and moves the whole layer to bring one into view. A drag shifts the
 * layer with the finger, and the release either turns one page through Swipe_To or slides back to
 * the current one. Swipes, keys and direct calls all end in GoToPage, which replaces the running
 * slide and updates currentScreen. That field, not the layer's momentary x, is what drags and page
 * turns are reckoned from.
 */
#include "Classes/widgets/PageScrollLayer.h"

#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

namespace {

// Tag of the running slide: a new slide or a drag takes over from it.
constexpr int kSlideActionTag = 0x5C01;

}  // namespace

PageScrollLayer* PageScrollLayer::create(const std::vector<engine::Layer*>& pages, int offset, engine::Rect touchArea) {
    auto* layer = new PageScrollLayer();
    if (!layer->initWithPages(pages, offset, touchArea)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PageScrollLayer::initWithPages(const std::vector<engine::Layer*>& pages, int offset, engine::Rect area) {
    if (!Layer::init()) return false;
    currentScreen = 1;

    engine::Size win = engine::Director::shared().getWinSize();
    pageWidth = static_cast<int>(win.width - static_cast<float>(offset));
    touchArea = area;

    for (size_t i = 0; i < pages.size(); ++i) {
        engine::Layer* page = pages[i];
        page->setAnchorPoint({0, 0});
        // With a page width of 1024, the third page (i = 2) sits at x 2048, and PageX(3) = -2048
        // brings it to the parent's left edge.
        page->setPosition(static_cast<float>(i) * static_cast<float>(pageWidth), 0);
        addChild(page);
    }
    pageCount = static_cast<int>(pages.size());

    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void PageScrollLayer::onEnter() {
    Layer::onEnter();
    schedule([this](float) { Page_CHeck(); }, "Page_CHeck");
}

void PageScrollLayer::Stop_Slide() { stopActionByTag(kSlideActionTag); }

void PageScrollLayer::GoToPage(int p) {
    // Only the newest slide runs, so the layer comes to rest at the page asked for last.
    Stop_Slide();
    // The back-out easing overshoots the target a little before settling, which gives the springy
    // stop.
    engine::Action* slide = engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, {PageX(p), 0}));
    slide->setTag(kSlideActionTag);
    runAction(slide);
    // Set while the slide is still running, so a second moveToNextPage during it counts from the
    // target page, not from the one being left.
    currentScreen = p;
}

void PageScrollLayer::moveToPage(int p) { GoToPage(p); }
void PageScrollLayer::moveToNextPage() { GoToPage(currentScreen + 1); }
void PageScrollLayer::moveToPreviousPage() { GoToPage(currentScreen - 1); }

void PageScrollLayer::Page_CHeck() { setPositionY(0); }

// The layer itself moves during a drag, so its own space would shift under the finger; the
// parent's space stays still.
engine::Vec2 PageScrollLayer::Parent_Point(const engine::Touch* touch) const {
    engine::Node* parent = getParent();
    return parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

bool PageScrollLayer::onTouchBegan(engine::Touch* touch) {
    touchStartX = static_cast<int>(Parent_Point(touch).x);
    return true;
}

void PageScrollLayer::onTouchMoved(engine::Touch* touch) {
    engine::Vec2 point = Parent_Point(touch);
    // Outside the area the layer stays where the last accepted move left it, until the release
    // settles it.
    if (!touchArea.containsPoint(point)) return;
    // The page under the finger follows it; a slide still running would pull it away.
    Stop_Slide();
    // Offset from the page's resting x by the finger's total travel, so errors do not add up: on
    // page 2 of width 1024, a drag from x 600 to 500 gives -1024 - 100 = -1124.
    setPosition(PageX(currentScreen) + (point.x - static_cast<float>(touchStartX)), 0);
}

void PageScrollLayer::onTouchEnded(engine::Touch* touch) {
    engine::Vec2 point = Parent_Point(touch);
    int d = static_cast<int>(point.x) - touchStartX;
    // Integer division: a width of 1024 gives 146, so a travel of -147 turns to the next page
    // while -146 springs back.
    int w7 = pageWidth / 7;

    bool turned = false;
    if (touchArea.containsPoint(point)) {
        if (d < -w7) turned = Swipe_To(1);
        else if (d > w7) turned = Swipe_To(-1);
    }
    // Covers a short swipe, a release outside the area and a swipe past either end; without it the
    // layer would stay where the drag left it.
    if (!turned) moveToPage(currentScreen);
}

bool PageScrollLayer::Swipe_To(int step) {
    int page = currentScreen + step;
    // GoToPage does not check its page, so the range is held here, before the sound is played.
    if (page < 1 || page > pageCount) return false;
    engine::SoundEngine::shared().playEffect("scroll.mp3");
    GoToPage(page);
    return true;
}

bool PageScrollLayer::keyPressed(engine::Key key) {
    // A screen that holds its touches back (a popup open, a page turn settling) holds keys too.
    if (!isTouchEnabled()) return false;
    switch (key) {
        case engine::Key::Left:
        // The key counts as handled even when Swipe_To refuses at the first or last page.
        case engine::Key::PageUp: Swipe_To(-1); return true;
        case engine::Key::Right:
        case engine::Key::PageDown: Swipe_To(1); return true;
        default: return false;
    }
}

void PageScrollLayer::onTouchCancelled(engine::Touch*) {
    // A lost touch leaves no page half-dragged.
    moveToPage(currentScreen);
}
