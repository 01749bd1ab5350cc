// Stickers and lights: taken from a panel, held (animating and sounding), dropped inside the
// car, picked up again, and turned, scaled or deleted with the settings bar.
#include <algorithm>

#include "Classes/design/Phase_1.h"
#include "Classes/design/StickerTable.h"
#include "Classes/shell/Globals.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/widgets/ScrollView.h"

namespace {

constexpr int kStickerDepth = 20;
// A held sticker hangs this far above the finger, points.
constexpr float kHangAbove = 70;
// Touches at or right of this x are over the panels.
constexpr float kPanelEdgeX = 888;
// A dropped sticker lands wholly inside these board bounds.
constexpr float kDropMinX = 146, kDropMaxX = 872, kDropMinY = 182, kDropMaxY = 643;

constexpr std::array<engine::Vec2, 5> kSettingButtonPositions{{{55, 573}, {55, 492}, {55, 405}, {55, 320}, {55, 244}}};

// Neither panel scrolls with the finger that carries a sticker or a light, from the move that
// makes it on: the panel's own handler sees each move before the board does.
void HoldPanelsStill(Phase_1& board) {
    board.Panels[3]->setTouchEnabled(false);
    board.Panels[4]->setTouchEnabled(false);
}

float ClampedCentre(float centre, float halfExtent, float low, float high) {
    if (centre - halfExtent < low) return low + halfExtent;
    if (centre + halfExtent > high) return high - halfExtent;
    return centre;
}

}  // namespace

void Phase_1::Create_Sticker_Setting() {
    Sticker_Setting_Bar = engine::Sprite::create("Stricker_Setting_panal.png");
    Sticker_Setting_Bar->setPosition(64, 408);
    Sticker_Setting_Bar->setRotation(90);
    Sticker_Setting_Bar->setScale(0);
    addChild(Sticker_Setting_Bar, 25);
    for (int b = 0; b < 5; ++b) {
        engine::Sprite* button = engine::Sprite::create("Stricker_Setting_" + std::to_string(b + 1) + ".png");
        button->setPosition(kSettingButtonPositions[static_cast<size_t>(b)]);
        button->setScale(0);
        addChild(button, 26);
        Sticker_Setting_Buttons[static_cast<size_t>(b)] = button;
    }
}

void Phase_1::Show_Sticker_Setting() {
    Sticker_Setting_Bar->stopAllActions();
    Sticker_Setting_Bar->setScale(1);
    for (int b = 0; b < 5; ++b) Sticker_Setting_Buttons[static_cast<size_t>(b)]->setScale(b == 4 ? 0.8f : 1.0f);
}

void Phase_1::Hide_Sticker_Setting() {
    Sticker_Setting_Bar->stopAllActions();
    Sticker_Setting_Bar->setScale(0);
    for (engine::Sprite* button : Sticker_Setting_Buttons) {
        button->stopAllActions();
        button->setScale(0);
    }
}

bool Phase_1::Any_Sticker_On_Car() const {
    return std::any_of(Sticker_Slots.begin(), Sticker_Slots.end(), [](int tag) { return tag != 0; });
}

engine::Sprite* Phase_1::Sticker_By_Tag(int tag) const {
    return static_cast<engine::Sprite*>(getChildByTag(tag));
}

void Phase_1::Scroll_StickerAction(engine::MenuItem* item) {
    if (!std::count(Sticker_Slots.begin(), Sticker_Slots.end(), 0)) return;
    Pick_Active = true;
    Pick_Number = item->getTag() - 3999;
    Pick_Phase = 1;
    Pick_Kind = 1;
}

void Phase_1::Scroll_LightAction(engine::MenuItem* item) {
    if (!std::count(Sticker_Slots.begin(), Sticker_Slots.end(), 0)) return;
    Pick_Active = true;
    Pick_Number = item->getTag() - 4999;
    Pick_Phase = 1;
    Pick_Kind = 2;
}

// Starts the held animation and sound of a sticker; returns the sound's id (0 for none).
unsigned Phase_1::Start_Held(engine::Sprite* sticker) {
    int number = StickerNumberFromName(sticker->getSpriteName());
    if (StickerFrameCount(number) > 0) {
        auto* animation = engine::Animation::createWithFiles(StickerFrames(number), kStickerFrameSeconds);
        sticker->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
    std::string sound = StickerSound(number);
    return sound.empty() ? 0 : engine::SoundEngine::shared().playEffect(sound, true);
}

// A touch move while a panel item is taken: the first move left of the panels makes the
// sticker at the finger; later moves hang it above the finger.
void Phase_1::Pick_Move() {
    if (Pick_Phase == 1) {
        if (Touch_Point.x >= kPanelEdgeX) return;
        Pick_Phase = 2;
        engine::SoundEngine::shared().playEffect("right pannel tap button.mp3");
        if (Pick_Kind == 2) Pick_Number += 24;
        Pick_Kind = 0;
        engine::Sprite* sticker = engine::Sprite::create(StickerPicture(Pick_Number));
        sticker->setScale(1);
        sticker->setPosition(Touch_Point);
        addChild(sticker, kStickerDepth, Next_Sticker_Tag);
        Sticker_Repicked = false;
        Sticker_Sound_Id = Start_Held(sticker);
        Current_Sticker_Tag = Next_Sticker_Tag;
        ++Next_Sticker_Tag;
        HoldPanelsStill(*this);
        return;
    }
    HoldPanelsStill(*this);
    if (engine::Sprite* sticker = Sticker_By_Tag(Current_Sticker_Tag)) {
        sticker->setPosition(Touch_Point.x, Touch_Point.y + kHangAbove);
    }
}

// The first sticker on the car under the touch, by the lowest tag, is picked up.
bool Phase_1::Touch_Sticker_On_Car() {
    for (int tag = 1000; tag < Next_Sticker_Tag; ++tag) {
        engine::Sprite* sticker = Sticker_By_Tag(tag);
        if (sticker == nullptr || !sticker->boundingBox().containsPoint(Touch_Point)) continue;
        Sticker_Repicked = true;
        engine::SoundEngine::shared().playEffect("right pannel tap button.mp3");
        Current_Sticker_Tag = tag;
        sticker->stopAllActions();
        sticker->setLocalZOrder(kStickerDepth);
        sticker->setPosition(Touch_Point.x, Touch_Point.y + kHangAbove);
        Touch_State = 2;
        Sticker_Sound_Id = Start_Held(sticker);
        Remove_Sticker_Tag(tag);
        return true;
    }
    return false;
}

// Clears the tag's slot and closes the gap, so the tags keep their order.
void Phase_1::Remove_Sticker_Tag(int tag) {
    auto slot = std::find(Sticker_Slots.begin(), Sticker_Slots.end(), tag);
    if (slot != Sticker_Slots.end()) *slot = 0;
    for (size_t i = 0; i + 1 < Sticker_Slots.size(); ++i) {
        if (Sticker_Slots[i] == 0 && Sticker_Slots[i + 1] != 0) {
            Sticker_Slots[i] = Sticker_Slots[i + 1];
            Sticker_Slots[i + 1] = 0;
        }
    }
}

bool Phase_1::Touch_Sticker_Setting() {
    for (int b = 0; b < 5; ++b) {
        engine::Sprite* button = Sticker_Setting_Buttons[static_cast<size_t>(b)];
        if (!Button_Hit(button, Touch_Point)) continue;
        Touch_State = 3;
        button->stopAllActions();
        button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f),
                                                   engine::ScaleTo::create(0.1f, 1.0f)));
        engine::Sprite* sticker = Sticker_By_Tag(Current_Sticker_Tag);
        if (sticker == nullptr) return true;
        auto& sound = engine::SoundEngine::shared();
        switch (b) {
            case 0:
            case 1:
                sound.playEffect("put button.mp3");
                // A turn of 5 degrees over no time, once per frame while the finger is down.
                sticker->runAction(engine::RepeatForever::create(engine::RotateBy::create(0, b == 0 ? 5.0f : -5.0f)));
                break;
            case 2:
            case 3:
                sound.playEffect("put button.mp3");
                sticker->runAction(engine::ScaleTo::create(1.0f, b == 2 ? 1.5f : 0.5f));
                break;
            default: {
                sound.playEffect("Delete_tap.mp3");
                Touch_State = 0;
                removeChild(sticker);
                auto slot = std::find(Sticker_Slots.begin(), Sticker_Slots.end(), Current_Sticker_Tag);
                if (slot != Sticker_Slots.end()) *slot = 0;
                auto freeSlot = std::find(Sticker_Slots.begin(), Sticker_Slots.end(), 0);
                size_t f = static_cast<size_t>(freeSlot - Sticker_Slots.begin());
                Current_Sticker_Tag = f > 0 && f <= Sticker_Slots.size() ? Sticker_Slots[f - 1] : 0;
                if (!Any_Sticker_On_Car()) Hide_Sticker_Setting();
                break;
            }
        }
        return true;
    }
    return false;
}

// The drop steps common to new and picked-up stickers.
void Phase_1::Drop_Sticker() {
    engine::Sprite* sticker = Sticker_By_Tag(Current_Sticker_Tag);
    if (sticker == nullptr) return;
    sticker->stopAllActions();
    engine::Size size = sticker->getContentSize();
    float halfW = size.width / 2;
    float halfH = size.height / 2;
    engine::Vec2 target{ClampedCentre(sticker->getPositionX(), halfW * sticker->getScaleX(), kDropMinX, kDropMaxX),
                        ClampedCentre(sticker->getPositionY(), halfH * sticker->getScaleY(), kDropMinY, kDropMaxY)};
    sticker->runAction(engine::MoveTo::create(0.3f, target));
    int number = StickerNumberFromName(sticker->getSpriteName());
    if (StickerFrameCount(number) > 0) {
        auto* firstFrame = engine::Animation::createWithFiles({StickerFrames(number).front()}, kStickerFrameSeconds);
        sticker->runAction(engine::Animate::create(firstFrame));
    }
    rect_car_orgnl[0] = std::min(rect_car_orgnl[0], target.x - halfW);
    rect_car_orgnl[1] = std::max(rect_car_orgnl[1], target.x + halfW);
    rect_car_orgnl[2] = std::min(rect_car_orgnl[2], target.y - halfH);
    rect_car_orgnl[3] = std::max(rect_car_orgnl[3], target.y + halfH);
    auto freeSlot = std::find(Sticker_Slots.begin(), Sticker_Slots.end(), 0);
    if (freeSlot != Sticker_Slots.end()) *freeSlot = Current_Sticker_Tag;
    if (Any_Sticker_On_Car()) Show_Sticker_Setting();
}
