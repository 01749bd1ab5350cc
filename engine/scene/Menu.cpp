/*
 * Lets a finger or the keyboard pick and fire a menu's items. A touch moves state_ from Waiting to
 * TrackingTouch and back, and the item it went down on fires if the finger lifts over it. Keys
 * move a highlight or press an item, which fires when the same key is released. The ring's draw()
 * stamps the frames in which the menu is shown; keyPressed() relies on those stamps, so presses
 * take effect only while the ring is being drawn. Joined menus lend their items to the keys, not
 * to this menu's touches.
 */
#include "engine/scene/Menu.h"

#include <cmath>
#include <limits>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// The world box of an item's content (scale and rotation included).
Rect worldBox(const MenuItem* item) {
    Size size = item->getContentSize();
    return transformRect(item->nodeToWorldTransform(), Rect(0, 0, size.width, size.height));
}

Vec2 centre(const Rect& r) { return {r.midX(), r.midY()}; }

}  // namespace

// The ring round the highlighted item: a dark outline under a bright one, so it shows on
// light and dark popups alike. Drawn in world points, the same width whatever the item's scale.
// Drawing is also how the menu learns since when it is on the screen.
class MenuHighlightRing : public Node {
public:
    // The pointer is not counted: the menu owns the ring as its child, and a counted pointer back
    // would keep both alive.
    explicit MenuHighlightRing(Menu* menu) : menu_(menu) {}
    std::string className() const override { return "MenuHighlightRing"; }

    void draw(Renderer& renderer, const Affine&) override {
        if (!menu_->isOnScreen()) return;
        Director& director = Director::shared();
        long frame = director.getFrameCount();
        // A skipped frame restarts the clock: after a draw at frame 40, one at 41 carries on and
        // one at 45 starts anew. Equality is allowed because drawScene() can run more than once in
        // a frame.
        if (menu_->lastShownFrame_ + 1 != frame && menu_->lastShownFrame_ != frame) {
            menu_->shownSince_ = director.getTotalTime();
        }
        menu_->lastShownFrame_ = frame;
        MenuItem* item = menu_->getHighlightedItem();
        if (!item) return;
        Rect box = worldBox(item);
        constexpr float kGap = 8;
        Rect ring(box.minX() - kGap, box.minY() - kGap, box.size.width + 2 * kGap, box.size.height + 2 * kGap);
        float radius = std::min(ring.size.width, ring.size.height) * 0.3f;
        // The wider dark stroke must come first, or it would cover the bright one.
        renderer.strokeRoundedRect(ring, radius, 11, {43, 29, 58, 230});
        renderer.strokeRoundedRect(ring, radius, 6, {255, 214, 40, 255});
    }

private:
    Menu* menu_;
};

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::Menu() {
    cascadeOpacity_ = true;
    cascadeColor_ = true;
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = kMenuTouchPriority;
    swallowsTouches_ = true;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    touchEnabled_ = true;
    Size win = Director::shared().getWinSize();
    // A layer is placed by its lower-left corner, so with a 1024 x 768 window the menu's origin
    // lies at (512, 384) and item positions are offsets from the middle, as the align methods
    // expect.
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }
    return true;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Only the items: the highlight ring is a child too.
    std::vector<Node*> items;
    for (Node* child : children_) {
        if (dynamic_cast<MenuItem*>(child)) items.push_back(child);
    }
    // Starting at -padding cancels the surplus gap. Two items 100 wide with padding 20 give -20 +
    // 120 + 120 = 220, so x starts at -110 and the centres fall at -60 and 60. Hidden items take a
    // slot too.
    float width = -padding;
    for (Node* child : items) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.0f;
    for (Node* child : items) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<Node*> items;
    for (Node* child : children_) {
        if (dynamic_cast<MenuItem*>(child)) items.push_back(child);
    }
    float height = -padding;
    for (Node* child : items) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // y grows upwards, so the first item goes on top: two items 50 high with padding 10 give a
    // height of 110 and centres at 30 and -30.
    float y = height / 2.0f;
    for (Node* child : items) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

bool Menu::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 location = touch->getLocation();
    for (Node* child : children_) {
        // Where items overlap, the first in child order wins; hidden and disabled items are passed
        // over.
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // Returning false refuses the touch. A second finger is refused while one is tracked, so there
    // is one pressed item at a time.
    if (state_ != State::Waiting || !enabled_ || !isShownWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    state_ = State::TrackingTouch;
    pressedItem_ = item;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    // Only the item the finger went down on can fire, so only it lights up, and only while
    // the finger is on it.
    MenuItem* under = itemForTouch(touch) == pressedItem_ ? pressedItem_ : nullptr;
    if (under == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = under;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    // Kept in a local because the state is reset before activate(): the item's action may close
    // the menu or remove the item, and must find no press in progress.
    MenuItem* pressed = pressedItem_;
    bool inside = pressed && itemForTouch(touch) == pressed;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    pressedItem_ = nullptr;
    state_ = State::Waiting;
    if (inside && enabled_) pressed->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    pressedItem_ = nullptr;
    state_ = State::Waiting;
}

void Menu::onExit() {
    // A press cut short by leaving the stage does not fire. Left in place, keyPressedItem_ would
    // make keyPressed() swallow keys, and TrackingTouch would refuse touches, once the menu came
    // back.
    if (keyPressedItem_) {
        keyPressedItem_->unselected();
        keyPressedItem_ = nullptr;
    }
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        pressedItem_ = nullptr;
        state_ = State::Waiting;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The child is forgotten before the base class lets it go, since that may destroy it. Losing
    // the pressed item also ends the touch.
    if (child == selectedItem_) selectedItem_ = nullptr;
    if (child == highlighted_) highlighted_ = nullptr;
    if (child == keyPressedItem_) keyPressedItem_ = nullptr;
    std::erase_if(shortcuts_, [child](const auto& s) { return s.second == child; });
    if (child == ring_) ring_ = nullptr;
    if (child == pressedItem_) {
        pressedItem_ = nullptr;
        state_ = State::Waiting;
    }
    Layer::removeChild(child, cleanup);
}

// ---- Keys ---------------------------------------------------------------------------------

void Menu::setKeyboardNavigation(bool on) {
    keyboardNavigation_ = on;
    setKeyboardEnabled(on);
    if (on && !ring_) {
        ring_ = new MenuHighlightRing(this);
        ring_->autorelease();
        // The largest z keeps the ring above the items. It is made once and afterwards only shown
        // or hidden.
        addChild(ring_, std::numeric_limits<int>::max());
    }
    if (ring_) ring_->setVisible(on);
}

void Menu::addToKeyboardNavigation(Menu* other) {
    if (!other || other == this) return;
    for (const RefPtr<Menu>& m : keyGroup_) {
        if (m.get() == other) return;
    }
    // The group holds a counted reference, so a joined menu stays alive. Listed twice, it would
    // offer its items twice.
    keyGroup_.emplace_back(other);
}

std::vector<const Menu*> Menu::navigatedMenus() const {
    std::vector<const Menu*> menus{this};
    // A joined menu taken off the screen's tree no longer counts.
    for (const RefPtr<Menu>& m : keyGroup_) {
        if (m->getParent() != nullptr) menus.push_back(m.get());
    }
    return menus;
}

std::vector<MenuItem*> Menu::takeableItems() const {
    std::vector<MenuItem*> items;
    for (const Menu* menu : navigatedMenus()) {
        // This menu's own state is not tested: keyPressed() does that first, and the ring still
        // shows while the menu is switched off.
        if (menu != this && (!menu->enabled_ || !menu->isShownWithAncestors())) continue;
        for (Node* child : menu->children_) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            Rect box = worldBox(item);
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            items.push_back(item);
        }
    }
    return items;
}

bool Menu::isOnScreen() const {
    if (!isShownWithAncestors()) return false;
    Size win = Director::shared().getWinSize();
    Rect screen(0, 0, win.width, win.height);
    for (const Menu* menu : navigatedMenus()) {
        if (menu != this && !menu->isShownWithAncestors()) continue;
        for (Node* child : menu->children_) {
            auto* item = dynamic_cast<MenuItem*>(child);
            // Disabled items count too, but at least one visible item must overlap the window: a
            // popup slid outside it is off the screen.
            if (item && item->isVisible() && worldBox(item).intersectsRect(screen)) return true;
        }
    }
    return false;
}

MenuItem* Menu::getHighlightedItem() const {
    if (!keyboardNavigation_) return nullptr;
    std::vector<MenuItem*> items = takeableItems();
    if (items.empty()) return nullptr;
    // The remembered item counts only while it can be taken. The fallback below is not stored, so
    // the highlight returns to that item once it is usable again, unless it was moved meanwhile.
    if (std::find(items.begin(), items.end(), highlighted_) != items.end()) return highlighted_;
    // The leftmost (then the topmost) item.
    return *std::min_element(items.begin(), items.end(), [](MenuItem* a, MenuItem* b) {
        Vec2 pa = centre(worldBox(a)), pb = centre(worldBox(b));
        return pa.x != pb.x ? pa.x < pb.x : pa.y > pb.y;
    });
}

void Menu::moveHighlight(Key direction) {
    MenuItem* from = getHighlightedItem();
    if (!from) return;
    Vec2 start = centre(worldBox(from));
    Vec2 way = direction == Key::Left ? Vec2(-1, 0) : direction == Key::Right ? Vec2(1, 0)
             : direction == Key::Up   ? Vec2(0, 1)  : Vec2(0, -1);
    MenuItem* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (MenuItem* item : takeableItems()) {
        if (item == from) continue;
        Vec2 d = centre(worldBox(item)) - start;
        float along = d.x * way.x + d.y * way.y;
        if (along <= 1) continue;
        // Only what lies within 45 degrees of the way (the end of a row stays the end), straight
        // ahead first: a step sideways costs twice a step along.
        float aside = std::fabs(d.x * way.y - d.y * way.x);
        if (aside > along) continue;
        // Moving right from (500, 400): (700, 400) costs 200; (600, 460) costs 100 + 2 * 60 = 220
        // and loses though nearer; (550, 500) was skipped above, being 100 aside but only 50
        // along. On a tie the earlier item stays.
        float cost = along + 2 * aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = item;
        }
    }
    // With nowhere to go the current item is stored, which pins a highlight that was only the
    // fallback.
    if (best) highlighted_ = best;
    else highlighted_ = from;
}

void Menu::setKeyShortcut(Key key, MenuItem* item) {
    std::erase_if(shortcuts_, [key](const auto& s) { return s.first == key; });
    if (item) shortcuts_.emplace_back(key, item);
}

bool Menu::keyPressed(Key key) {
    // False passes the key to the layers below. From here on the menu takes it even if nothing
    // comes of it, so a menu beneath a popup does not react.
    if (!keyboardNavigation_ || !isOnScreen()) return false;
    if (!enabled_ || state_ == State::TrackingTouch || keyPressedItem_) return true;
    // Shown without a break since the last frame, for long enough.
    Director& director = Director::shared();
    // If the ring stamped frame 41, a press at frame 42 passes the first test. The 1e-6 absorbs
    // rounding in the summed frame times, which could leave an exact wait just short.
    bool settled = lastShownFrame_ + 1 == director.getFrameCount() &&
                   director.getTotalTime() - shownSince_ + 1e-6 >= kKeySettleSeconds;
    if (!settled) return true;
    auto pressItem = [this, key](MenuItem* item) {
        highlighted_ = item;
        keyPressedItem_ = item;
        keyPressedBy_ = key;
        item->selected();
    };
    // Shortcuts come before the arrows, Enter and Space and so override them. If the item cannot
    // be taken now, the key is still used up.
    for (const auto& [shortcut, item] : shortcuts_) {
        if (shortcut != key) continue;
        std::vector<MenuItem*> items = takeableItems();
        if (std::find(items.begin(), items.end(), item) != items.end()) pressItem(item);
        return true;
    }
    switch (key) {
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            moveHighlight(key);
            break;
        case Key::Enter:
        case Key::Space:
            if (MenuItem* item = getHighlightedItem()) pressItem(item);
            break;
        default:
            break;
    }
    return true;
}

void Menu::keyReleased(Key key) {
    MenuItem* item = keyPressedItem_;
    if (!item || key != keyPressedBy_) return;
    // Cleared before activate(), whose action may lead back into this menu; while it is set,
    // keyPressed() ignores further keys.
    keyPressedItem_ = nullptr;
    item->unselected();
    // Fires only while it could still be touched: a popup closed or a menu switched off in
    // the meantime takes nothing.
    if (enabled_ && isOnScreen() && item->isVisible() && item->isEnabled()) item->activate();
}

}  // namespace engine
