// A menu: a layer holding menu items as children.
//
// A new menu sits at the centre of the window (it is placed by its lower-left corner, so the
// items at its origin appear at the window centre) until it is aligned or moved.
//
// Touches: a one-touch handler at kMenuTouchPriority (served before ordinary handlers) that
// swallows what it claims. It claims a touch that goes down on a visible, enabled item while
// the menu and all its ancestors are visible and the menu is enabled; that item shows its
// selected look while the finger is on it, and fires when the finger lifts inside it.
// Lifting elsewhere, or a cancelled touch, fires nothing.
//
// Keys (popups): with keyboard navigation on, a shown menu (visible with its ancestors, an
// item on the screen) takes every key press, so nothing behind a popup moves. One item is
// highlighted with a ring: Left / Right (and Up / Down) move the ring to the nearest shown,
// enabled item that way (within 45 degrees of it); Enter or Space shows the item pressed and
// fires it on release, as a finger lifting inside it does. A key may also be a shortcut to
// one item (P for "resume").
// A menu that came on the screen less than kKeySettleSeconds ago takes presses but does nothing
// with them: a key hammered for the screen below (Space flips the car) must not choose in a
// popup that just came up over it.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    // Null items are skipped, so a trailing nullptr end mark does no harm.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
    }

    Menu();
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Items side by side, centred on the origin, each one its scaled width plus `padding`
    // from the next.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);
    // Items one above the other (first at the top), centred on the origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    void setKeyboardNavigation(bool on);
    bool hasKeyboardNavigation() const { return keyboardNavigation_; }
    // The item Enter takes; null picks the leftmost shown, enabled item when keys come.
    void setHighlightedItem(MenuItem* item) { highlighted_ = item; }
    // The ring also goes over `other`'s items (a popup whose buttons stand in menus of their
    // own): this menu takes the keys for both. `other` is kept alive while joined.
    void addToKeyboardNavigation(Menu* other);
    // `key` presses `item` as Enter would, wherever the ring is.
    void setKeyShortcut(Key key, MenuItem* item);
    // The highlighted item while it can be taken (shown and enabled), else the one a key
    // would pick now; null when there is none or navigation is off.
    MenuItem* getHighlightedItem() const;
    // True while the menu is visible with its ancestors and one of its items lies on the screen.
    bool isOnScreen() const;

    static constexpr double kKeySettleSeconds = 0.5;
    bool keyPressed(Key key) override;
    void keyReleased(Key key) override;

    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

protected:
    // The first visible, enabled item (in drawing order) whose content holds the touch.
    MenuItem* itemForTouch(const Touch* touch) const;
    // True when this menu and every ancestor are visible.
    bool isShownWithAncestors() const;
    // Visible, enabled items with a size, in drawing order.
    std::vector<MenuItem*> takeableItems() const;
    // This menu and the ones joined to its keys.
    std::vector<const Menu*> navigatedMenus() const;
    void moveHighlight(Key direction);

    bool keyboardNavigation_ = false;
    MenuItem* highlighted_ = nullptr;
    MenuItem* keyPressedItem_ = nullptr;  // shown pressed between Enter's press and release
    Key keyPressedBy_ = Key::Enter;        // the key holding keyPressedItem_
    std::vector<std::pair<Key, MenuItem*>> shortcuts_;
    std::vector<RefPtr<Menu>> keyGroup_;
    Node* ring_ = nullptr;                 // child drawing the ring round the highlighted item
    friend class MenuHighlightRing;
    // Seen on the screen (drawn with an item on it) in frame lastShownFrame_, continuously since
    // shownSince_ (director seconds).
    long lastShownFrame_ = -10;
    double shownSince_ = 0;

    bool enabled_ = true;
    State state_ = State::Waiting;
    MenuItem* selectedItem_ = nullptr;  // the item under the tracked finger, or none
    MenuItem* pressedItem_ = nullptr;   // the item the tracked touch went down on
};

}  // namespace engine
