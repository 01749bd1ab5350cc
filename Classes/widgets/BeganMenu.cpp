/*
 * Builds menus that activate their item at touch-down instead of at release. The factories all go
 * through createWithArray, and a touch then runs through began, moved and ended or cancelled,
 * sharing the inherited state_ and selectedItem_. Activation happens only in onTouchBegan and only
 * inside the firing strip; the later handlers just move or clear the highlight.
 */
#include "Classes/widgets/BeganMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDispatcher.h"

BeganMenu* BeganMenu::create() { return createWithArray({}); }

BeganMenu* BeganMenu::create(std::initializer_list<engine::MenuItem*> items) {
    return createWithArray(std::vector<engine::MenuItem*>(items));
}

BeganMenu* BeganMenu::createWithArray(const std::vector<engine::MenuItem*>& items) {
    auto* menu = new BeganMenu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// A null first item gives an empty menu, and whatever is in rest is then ignored.
BeganMenu* BeganMenu::createWithItems(engine::MenuItem* first, std::initializer_list<engine::MenuItem*> rest) {
    std::vector<engine::MenuItem*> items;
    if (first != nullptr) {
        items.push_back(first);
        items.insert(items.end(), rest.begin(), rest.end());
    }
    return createWithArray(items);
}

BeganMenu* BeganMenu::btnAdd(engine::Node* parent, float x, float y, std::initializer_list<engine::MenuItem*> items) {
    BeganMenu* menu = createWithArray(std::vector<engine::MenuItem*>(items));
    if (menu == nullptr) return nullptr;
    menu->setPosition(x, y);
    parent->addChild(menu);
    return menu;
}

// The bounds are fractions of a 1024 x 768 layout, so the strip scales with the window: at 2048 x
// 1536 it spans x 1846 to 2048 and y 190 to 1352. Points exactly on an edge are outside.
bool BeganMenu::IsInFiringStrip(engine::Vec2 point) {
    engine::Size win = engine::Director::shared().getWinSize();
    return point.x > win.width * 923.0f / 1024.0f && point.x < win.width * 1024.0f / 1024.0f &&
           point.y > win.height * 95.0f / 768.0f && point.y < win.height * 676.0f / 768.0f;
}

void BeganMenu::registerWithTouchDispatcher() {
    // The false leaves the touch unswallowed, so claiming it in onTouchBegan does not keep it from
    // other handlers.
    engine::TouchDispatcher::shared().addOneTouchHandler(this, 0, false);
}

bool BeganMenu::onTouchBegan(engine::Touch* touch) {
    if (state_ != State::Waiting || !isVisible() || !enabled_) return false;
    // A menu's own visible flag says nothing about its ancestors, so a hidden panel further up
    // must be looked for here, or its buttons would still react.
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    engine::MenuItem* item = itemForTouch(touch);
    if (item == nullptr) return false;

    state_ = State::TrackingTouch;
    selectedItem_ = item;
    selectedItem_->selected();
    // State and selection are set before this call, because the item's handler runs inside it.
    // Outside the strip the item is only highlighted, yet the touch is still claimed.
    if (IsInFiringStrip(touch->getLocation())) selectedItem_->activate();
    return true;
}

void BeganMenu::onTouchMoved(engine::Touch* touch) {
    if (state_ != State::TrackingTouch) engine::log("BeganMenu::onTouchMoved: invalid state");
    engine::MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) return;
    if (selectedItem_ != nullptr) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_ != nullptr) selectedItem_->selected();
}

// Lifting the finger only drops the highlight and returns to Waiting, without which onTouchBegan
// would refuse the next touch.
void BeganMenu::onTouchEnded(engine::Touch* touch) {
    if (state_ != State::TrackingTouch) engine::log("BeganMenu::onTouchEnded: invalid state");
    if (selectedItem_ != nullptr) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = State::Waiting;
}

void BeganMenu::onTouchCancelled(engine::Touch* touch) {
    if (state_ != State::TrackingTouch) engine::log("BeganMenu::onTouchCancelled: invalid state");
    if (selectedItem_ != nullptr) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = State::Waiting;
}
