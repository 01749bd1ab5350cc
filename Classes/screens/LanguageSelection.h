// The language popup: eleven language buttons over a veil that catches every other tap. The
// main screen and the car selection screen lay it over themselves at depth 10000 when their
// language button is touched. Choosing a language stores it and opens the main screen; the
// close button (or the back key of the screen below) parks the popup out of sight, where it
// stays until its screen goes, and the language button opens that same popup again.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

class LanguageSelection : public engine::Layer {
public:
    static LanguageSelection* create();

    bool init() override;
    std::string className() const override { return "LanguageSelection"; }

    // The one handler of every button of the popup, told apart by tag: 0..10 a language
    // (the LanguageID it chooses), 1000 the veil, 1001 the close button.
    void Button_TouchMethod(engine::MenuItem* item);
    // Opens the main screen at once, without a fade.
    void navigate();
    // Brings the parked popup back as it first opened: at the screen's origin, open, the
    // host told, the keys' ring on the language in use.
    void Open_Again();
    // What a screen's language button opens over `screen`: `parked` again while it is still
    // on that screen, else a new popup laid at depth kDepth (null only when it cannot be made).
    static LanguageSelection* Open_Over(engine::Node* screen, LanguageSelection* parked);

    static constexpr int kDepth = 10000;

    // Touches are only recorded, in the popup's space.
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    engine::Vec2 Touch_Point;

    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    static constexpr int kLanguageCount = 11;
    // Where a chosen or closed popup is parked by its own buttons.
    static constexpr engine::Vec2 kParkedPosition{564654592.0f, 56456456.0f};

private:
    // What the popup does each time it opens.
    void Show();

    engine::Menu* Keys = nullptr;
    std::array<engine::MenuItem*, kLanguageCount> Flags{};

    // A button alone in its own menu, centred at `at` (the popup's points), both looks `file`.
    engine::MenuItem* Add_Button(const std::string& file, int tag, engine::Vec2 scale, engine::Vec2 at, int depth,
                                 const engine::MenuCallback& handler);
};
