// A row of equally wide pages that the player swipes between. A swipe longer than a seventh
// of a page snaps to the next or previous page with a springy 0.3 s slide and "scroll.mp3";
// anything shorter springs back. Buttons can send it to a page too.
//
// Space: the pages are children of this layer, page i (from 0) at (i * pageWidth, 0) with
// anchor (0, 0). The layer itself moves: page p (from 1) is shown when its x is
// pageWidth * (1 - p). Touch positions are taken in the parent's space.
//
// Touches: a one-touch handler at priority 0 that never swallows, so menus on the pages
// (served first at the menu priority) keep the touches that start on their buttons.
//
// Keys: Left / Right and PageUp / PageDown turn the pages as a swipe does (with its sound, and
// not past the first or the last page), while the layer takes touches.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class PageScrollLayer : public engine::Layer {
public:
    // `offset` is taken from the window width to give the page width; drags and swipes count
    // only inside `touchArea` (parent's space). Null when set-up fails.
    static PageScrollLayer* create(const std::vector<engine::Layer*>& pages, int offset, engine::Rect touchArea);

    bool initWithPages(const std::vector<engine::Layer*>& pages, int offset, engine::Rect touchArea);
    std::string className() const override { return "PageScrollLayer"; }

    // Slide to page p (from 1); currentScreen is p at once, before the slide ends. No sound,
    // and no check of p: callers keep it within 1..pageCount.
    void GoToPage(int p);
    void moveToPage(int p);
    void moveToNextPage();
    void moveToPreviousPage();
    int getCurrentScreen() const { return currentScreen; }
    int getPageCount() const { return pageCount; }
    int getPageWidth() const { return pageWidth; }

    // Every frame on the stage: keeps the layer on y 0.
    void Page_CHeck();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    bool keyPressed(engine::Key key) override;

    void onEnter() override;

    // The x of the layer that shows page p.
    float PageX(int p) const { return static_cast<float>(pageWidth) * static_cast<float>(1 - p); }

    static constexpr float kSlideSeconds = 0.3f;

private:
    engine::Vec2 Parent_Point(const engine::Touch* touch) const;
    // A swipe's turn: one page on (+1) or back (-1) with "scroll.mp3"; false at the end.
    bool Swipe_To(int step);
    void Stop_Slide();

    int pageWidth = 0;
    int currentScreen = 1;
    int pageCount = 0;
    engine::Rect touchArea;
    int touchStartX = 0;
};
