// Tyres: looks dragged from the tyre panel onto a tyre, slides along the car, and a size chosen
// by holding a tyre until it pulses and letting go.
#include <string>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace {

constexpr engine::Vec2 kParked{10000, 10000};
constexpr float kHangAbove = 70;
constexpr float kPanelEdgeX = 888;
constexpr float kTyreY = 179;
// Slide ranges of the tyre centres, board x.
constexpr float kLeftMinX = 234, kLeftRestX = 295;
constexpr float kRightRestX = 730, kRightMaxX = 794;

std::string TyrePicture(int look) { return "Ph1_Tyre_Move_" + std::to_string(look) + ".png"; }

void SetLook(engine::Sprite* sprite, int look) {
    std::string picture = TyrePicture(look);
    sprite->setTexture(engine::TextureCache::shared().addImage(picture));
    sprite->setSpriteName(picture);
}

// Larger and smaller, over and over; the y scale follows the button stretch.
engine::Action* TyrePulse() {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(1.0f, 1.2f, Btn_Scale_Y * 1.2f), engine::ScaleTo::create(1.0f, 0.9f, Btn_Scale_Y * 0.9f)));
}

}  // namespace

void Phase_1::Scroll_TyreAction(engine::MenuItem* item) {
    Tyre_Drag_On = true;
    engine::SoundEngine::shared().playEffect("right pannel tap button.mp3");
    Tyre_Number = item->getTag() - 2999;
    Tyre_Drag_Sprite->stopAllActions();
    SetLook(Tyre_Drag_Sprite, Tyre_Number);
}

// A look dropped over both tyres goes to the left one.
void Phase_1::Drop_Tyre_Look() {
    Tyre_Drag_On = false;
    Panels[2]->setTouchEnabled(true);
    engine::Rect dragged = Tyre_Drag_Sprite->boundingBox();
    engine::Sprite* tyre = nullptr;
    if (dragged.intersectsRect(Left_Tyre->boundingBox())) {
        tyre = Left_Tyre;
    } else if (dragged.intersectsRect(Right_Tyre->boundingBox())) {
        tyre = Right_Tyre;
    }
    if (tyre != nullptr) {
        SOund_Appriciation();
        engine::SoundEngine::shared().playEffect("tyre put tap.mp3");
        tyre->stopAllActions();
        SetLook(tyre, Tyre_Number);
    }
    Tyre_Drag_Sprite->stopAllActions();
    Tyre_Drag_Sprite->setPosition(kParked);
}

void Phase_1::Tyre_L_Zoom() {
    Left_Tyre->stopAllActions();
    Left_Tyre->runAction(TyrePulse());
}

void Phase_1::Tyre_R_Zoom() {
    Right_Tyre->stopAllActions();
    Right_Tyre->runAction(TyrePulse());
}

// A slide cancels a zoom that has not started and freezes one that has.
void Phase_1::Slide_Tyre(float x) {
    if (Touch_State == 21 && x >= kLeftMinX && x <= kLeftRestX) {
        Tyre_position[0] = kLeftRestX - x;
        Left_Tyre->stopAllActions();
        Left_Tyre->setPosition(x, kTyreY);
        unschedule("Tyre_L_Zoom");
    } else if (Touch_State == 22 && x >= kRightRestX && x <= kRightMaxX) {
        Tyre_position[1] = x - kRightRestX;
        Right_Tyre->stopAllActions();
        Right_Tyre->setPosition(x, kTyreY);
        unschedule("Tyre_R_Zoom");
    }
}

// Letting go freezes the tyre at the size it has now.
void Phase_1::Release_Tyre() {
    bool left = Touch_State == 21;
    Touch_State = 0;
    (left ? Left_Tyre : Right_Tyre)->stopAllActions();
    unschedule(left ? "Tyre_L_Zoom" : "Tyre_R_Zoom");
}

void Phase_1::Create_TyreHint() {
    Tyre_Hint_Circle = engine::Sprite::create("Tyre_Hint_circle.png");
    Tyre_Hint_Circle->setPosition(kParked);
    addChild(Tyre_Hint_Circle, 26);
    for (engine::Sprite*& hand : Tyre_Hint_Hands) {
        hand = engine::Sprite::create("Tyre_Hint_hand.png");
        hand->setAnchorPoint({0.5f, 1.0f});
        hand->setPosition(kParked);
        addChild(hand, 26);
    }
}

// A press on the left tyre and a slide along the right one, over the tyres as they stand.
void Phase_1::Show_TyreHint() {
    Tyre_Hint_Circle->stopAllActions();
    Tyre_Hint_Circle->setPosition(Left_Tyre->getPosition());
    Tyre_Hint_Circle->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0, 0), engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.1f, 1),
        engine::ScaleTo::create(0.1f, 0), engine::DelayTime::create(0.6f))));

    engine::Sprite* press = Tyre_Hint_Hands[0];
    press->stopAllActions();
    press->setPosition(Left_Tyre->getPositionX() + 5, Left_Tyre->getPositionY());
    press->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1, 0.95f), engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.1f, 1),
        engine::DelayTime::create(0.5f))));

    engine::Sprite* slide = Tyre_Hint_Hands[1];
    slide->stopAllActions();
    engine::Vec2 start{Right_Tyre->getPositionX() + 50, Right_Tyre->getPositionY()};
    slide->setPosition(start);
    slide->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1.0f, {start.x - 100, start.y}), engine::MoveTo::create(1.0f, start))));
}

void Phase_1::Hide_TyreHint() {
    Tyre_Hint_Circle->stopAllActions();
    Tyre_Hint_Circle->setPosition(kParked);
    for (engine::Sprite* hand : Tyre_Hint_Hands) {
        hand->stopAllActions();
        hand->setPosition(kParked);
    }
}
