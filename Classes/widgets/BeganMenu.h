// A menu that fires its item the moment the finger touches it, but only inside the strip along
// the right edge where the design scene's tool panels stand, and never at touch-up. It does not
// take the touch away from the other handlers, so the board below follows the same drag.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/Menu.h"

class BeganMenu : public engine::Menu {
public:
    static BeganMenu* create();
    static BeganMenu* create(std::initializer_list<engine::MenuItem*> items);
    static BeganMenu* createWithArray(const std::vector<engine::MenuItem*>& items);
    static BeganMenu* createWithItems(engine::MenuItem* first, std::initializer_list<engine::MenuItem*> rest = {});
    // Makes the menu, places it at (x, y) and adds it to `parent`.
    static BeganMenu* btnAdd(engine::Node* parent, float x, float y, std::initializer_list<engine::MenuItem*> items);

    std::string className() const override { return "BeganMenu"; }

    // True when a point (window points, origin lower left) lies in the firing strip.
    static bool IsInFiringStrip(engine::Vec2 point);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    void registerWithTouchDispatcher() override;
};
