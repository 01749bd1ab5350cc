// Painting: the stroke, the pencil and brush items, the brush sizes and the drawing sounds.
#include <cmath>
#include <string>
#include <vector>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "engine/audio/SoundEngine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace {

// The brush stamp's scale for each size button: the lowest button paints the widest.
constexpr std::array<float, 3> kBrushSizeScale{0.8f, 0.6f, 0.4f};
constexpr float kPencilScale = 0.2f;
constexpr float kPencilEraserScale = 0.5f;
constexpr engine::Vec2 kStampParked{5454, 456645};

// The region where paint counts: sounds, the GO button and the car bounds follow it.
bool InDrawableRegion(engine::Vec2 p) { return p.x > 144 && p.x < 875 && p.y > 177 && p.y < 644; }

std::string BrushSizePicture(int button, bool chosen) {
    return "ph1_BrushSize_" + std::to_string(button + 1) + (chosen ? "_2.png" : "_1.png");
}

}  // namespace

std::vector<engine::Vec2> StrokeStampPoints(engine::Vec2 cur, engine::Vec2 prev) {
    std::vector<engine::Vec2> points;
    float d = cur.distance(prev);
    if (d <= 0) return points;
    int n = static_cast<int>(d);
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = n; i >= 0; --i) {
        float t = static_cast<float>(i) / d;
        points.push_back(cur + (prev - cur) * t);
    }
    return points;
}

// `current` and `previous` are the touch's locations in world points. Both are taken into
// the board's own space, so a board scaled by the host's view scale still paints under the
// finger, and the stamp is drawn in canvas space directly.
void Phase_1::Stroke_Step(engine::Vec2 current, engine::Vec2 previous) {
    engine::Vec2 origin = Canvas->getPosition() - Canvas->getAnchorPointInPoints();
    engine::Vec2 cur = Board_Point(current) - origin;
    engine::Vec2 prev = Board_Point(previous) - origin;

    std::vector<engine::Vec2> stamps = StrokeStampPoints(cur, prev);
    if (!stamps.empty()) {
        // One pass into the canvas for the whole move, however many stamps it takes.
        Canvas->begin();
        for (engine::Vec2 p : stamps) {
            Brush_Stamp->setPosition(p);
            Brush_Stamp->visit(Canvas->renderer(), engine::Affine::identity());
        }
        Canvas->end();
        // Back off screen: the stamp is only ever drawn into the canvas, never on the board.
        Brush_Stamp->setPosition(kStampParked);
    }

    if (!InDrawableRegion(Touch_Point)) {
        if (Drag_Sound_On) Stop_Drag_Sound();
        return;
    }
    if (!Eraser_On) SOund_Appriciation();
    if (!Drag_Sound_On) {
        Drag_Sound_On = true;
        const char* sound = Eraser_On ? "ph1_Eraser drag erase.mp3"
                            : Current_Tool == 1 ? "pencil drag.mp3"
                                                : "Ph1_color brush.mp3";
        Drag_Sound_Id = engine::SoundEngine::shared().playEffect(sound, true);
    }
    if (!GO_Shown && !Eraser_On) Show_GO();
    rect_car_orgnl[0] = std::min(rect_car_orgnl[0], Touch_Point.x);
    rect_car_orgnl[1] = std::max(rect_car_orgnl[1], Touch_Point.x);
    rect_car_orgnl[2] = std::min(rect_car_orgnl[2], Touch_Point.y);
    rect_car_orgnl[3] = std::max(rect_car_orgnl[3], Touch_Point.y);
}

void Phase_1::Stop_Drag_Sound() {
    Drag_Sound_On = false;
    engine::SoundEngine::shared().stopEffect(Drag_Sound_Id);
}

void Phase_1::Scroll_PencileAction(engine::MenuItem* item) {
    int i = item->getTag() - 1000;
    Touch_State = 1;
    engine::SoundEngine::shared().playEffect("right pannel tap button.mp3");
    if (i == 0) {
        Eraser_On = true;
        Brush_Stamp->setScale(kPencilEraserScale);
        Brush_Stamp->setBlendMode(engine::BlendMode::Erase);
    } else {
        Eraser_On = false;
        Brush_Stamp->setScale(kPencilScale);
        Brush_Stamp->setBlendMode(engine::BlendMode::Over);
        Pencil_Colour = i;
        Brush_Stamp->setColor(Colour_Table[static_cast<size_t>(i)]);
    }
    Mark_Chosen_Item(0, i);
}

void Phase_1::Scroll_BrushAction(engine::MenuItem* item) {
    int i = item->getTag() - 2000;
    Touch_State = 1;
    engine::SoundEngine::shared().playEffect("right pannel tap button.mp3");
    if (i == 0) {
        Eraser_On = true;
        Brush_Stamp->setBlendMode(engine::BlendMode::Erase);
    } else {
        Eraser_On = false;
        Brush_Stamp->setBlendMode(engine::BlendMode::Over);
        Brush_Colour = i;
        Brush_Stamp->setColor(Colour_Table[static_cast<size_t>(i)]);
    }
    Mark_Chosen_Item(1, i);
}

bool Phase_1::Touch_Brush_Size() {
    for (int k = 0; k < 3; ++k) {
        if (!Button_Hit(Brush_Size_Buttons[k], Touch_Point)) continue;
        engine::SoundEngine::shared().playEffect("other button.mp3");
        for (int j = 0; j < 3; ++j) {
            Brush_Size_Buttons[j]->setTexture(engine::TextureCache::shared().addImage(BrushSizePicture(j, j == k)));
        }
        Brush_Size = k;
        Brush_Stamp->setScale(kBrushSizeScale[static_cast<size_t>(k)]);
        return true;
    }
    return false;
}

// A tool switch to the pencil or the brush: the eraser and the blending stay as they are.
void Phase_1::Set_Stamp_For_Tool() {
    Brush_Stamp->stopAllActions();
    if (Current_Tool == 1) {
        Brush_Stamp->setScale(kPencilScale);
        Brush_Stamp->setColor(Colour_Table[static_cast<size_t>(Pencil_Colour)]);
    } else if (Current_Tool == 2) {
        Brush_Stamp->setScale(kBrushSizeScale[static_cast<size_t>(Brush_Size)]);
        Brush_Stamp->setColor(Colour_Table[static_cast<size_t>(Brush_Colour)]);
    }
}
