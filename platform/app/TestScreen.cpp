/*
 * Builds a self-contained screen from engine nodes, with its pictures painted by cairo at start.
 * RunTestScreen creates one application, whose launch sets up the director and runs a scene
 * holding a HostTestScreen layer. The layer's init assembles the nodes and starts the endless
 * actions; after that, the back key, touches and the play button add short actions or log lines.
 * The application also stops and restarts animation and sound as the program leaves and returns to
 * the foreground.
 */
#include "platform/app/TestScreen.h"

#include <cairo.h>

#include <cmath>
#include <memory>

#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Pictures drawn here, so the screen needs no asset at all.
Texture* drawnTexture(int width, int height, void (*paint)(cairo_t*, int, int)) {
    // Both cairo objects are released here, the context before the surface is handed on, and the
    // caller receives just the texture.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr, width, height);
    cairo_destroy(cr);
    Texture* texture = Texture::createWithSurface(surface);
    cairo_surface_destroy(surface);
    return texture;
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r) { addRoundedRectPath(cr, x, y, w, h, r); }

// Cairo's y runs downwards. At 300 x 150 the body spans y 52.5 to 112.5 and the cabin 12 to 60, so
// the cabin overlaps the body by 7.5 and must be painted second to lie on top.
void paintCar(cairo_t* cr, int w, int h) {
    roundedBox(cr, 10, h * 0.35, w - 20, h * 0.4, 30);
    cairo_set_source_rgb(cr, 0.95, 0.3, 0.25);
    // The path is kept after the fill so that the stroke below can outline the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.4, 0.1, 0.1);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundedBox(cr, w * 0.3, h * 0.08, w * 0.4, h * 0.32, 24);
    cairo_set_source_rgb(cr, 0.6, 0.85, 1.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.4, 0.1, 0.1);
    cairo_stroke(cr);
}

// At 80 x 80 the tyre has a radius of 37 and the hub 20. The bar drawn last makes the turning
// visible, since two concentric discs look the same at every angle.
void paintWheel(cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
    cairo_fill(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, w / 4.0, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, w / 2.0, h * 0.28);
    cairo_line_to(cr, w / 2.0, h * 0.72);
    cairo_stroke(cr);
}

void paintButton(cairo_t* cr, int w, int h) {
    // The radius is half the box height, which makes the ends half circles: for h = 90 the box is
    // 82 high and the radius 41.
    roundedBox(cr, 4, 4, w - 8, h - 8, h / 2.0 - 4);
    cairo_set_source_rgb(cr, 1.0, 0.8, 0.2);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.35, 0.0);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.42, h * 0.28);
    cairo_line_to(cr, w * 0.62, h * 0.5);
    cairo_line_to(cr, w * 0.42, h * 0.72);
    cairo_close_path(cr);
    // The triangle takes the brown still set from the outline.
    cairo_fill(cr);
}

void paintPressedButton(cairo_t* cr, int w, int h) {
    paintButton(cr, w, h);
    // The outline has to be built again because the last fill in paintButton cleared the path.
    // Black at a quarter opacity then darkens the whole button, triangle included.
    roundedBox(cr, 4, 4, w - 8, h - 8, h / 2.0 - 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
}

}  // namespace

// The screen: a car on a road whose wheels turn, a title, and a play button that makes the
// car jump. The back key shrinks and restores the title, so every input path shows.
class HostTestScreen : public Layer {
public:
    // The layer is the scene's first child, which is where DirectorDriver::screenClass looks for
    // the name of the screen.
    static Scene* scene() {
        Scene* scene = Scene::create();
        scene->addChild(createNode<HostTestScreen>());
        return scene;
    }

    // The z orders stack the screen from back to front: sky -2, ground -1, car 2, texts 5, menu
    // 10.
    bool init() override {
        if (!Layer::init()) return false;
        addChild(LayerColor::create(Color4B{120, 200, 255, 255}), -2);
        addChild(LayerColor::create(Color4B{110, 190, 90, 255}, 1024, 200), -1);

        title_ = Label::create("Tavrolux", "AlwaysNever", 72);
        title_->setPosition(512, 660);
        title_->setColor(Color3B{40, 40, 120});
        addChild(title_, 5);

        Label* hint = Label::create("test screen: the game is not built in", "AlwaysNever", 28);
        hint->setPosition(512, 590);
        hint->setColor(Color3B{40, 40, 120});
        addChild(hint, 5);

        car_ = Sprite::createWithTexture(drawnTexture(300, 150, paintCar));
        car_->setSpriteName("test-car");
        car_->setPosition(512, 300);
        addChild(car_, 2);
        // The wheels sit at x = 60 and 240 in the space of the 300-wide car. As children of the
        // car they follow its drive and its jumps while turning by their own action.
        for (float dx : {-90.0f, 90.0f}) {
            Sprite* wheel = Sprite::createWithTexture(drawnTexture(80, 80, paintWheel));
            wheel->setSpriteName("test-wheel");
            wheel->setPosition(150 + dx, 30);
            wheel->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
            car_->addChild(wheel, 1);
        }
        // The three moves add up to zero, so the endless loop does not drift: x goes from 512 to
        // 712, to 312 and back to 512.
        car_->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(2.0f, Vec2(200, 0)), MoveBy::create(2.0f, Vec2(-400, 0)), MoveBy::create(2.0f, Vec2(200, 0)))));

        Sprite* normal = Sprite::createWithTexture(drawnTexture(180, 90, paintButton));
        normal->setSpriteName("test-play");
        Sprite* pressed = Sprite::createWithTexture(drawnTexture(180, 90, paintPressedButton));
        pressed->setSpriteName("test-play-pressed");
        MenuItem* play = MenuItemSprite::create(normal, pressed, [this](MenuItem* item) { onPlay(item); });
        play->setTag(1);
        Menu* menu = Menu::create(play);
        menu->setPosition(512, 100);
        addChild(menu, 10);

        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }

    void keyBackClicked() override {
        // The flag flips before the target is chosen, so the first press shrinks the title to 0.6
        // and the second restores 1.0. Both are absolute scales, so repeated presses do not
        // multiply.
        small_ = !small_;
        title_->runAction(EaseBackOut::create(ScaleTo::create(0.3f, small_ ? 0.6f : 1.0f)));
        log("Test screen: back key");
    }

    void onTouchesBegan(const TouchSet& touches) override {
        for (Touch* touch : touches) log("Test screen: touch %d at %.0f, %.0f", touch->getId(), touch->getLocation().x, touch->getLocation().y);
    }

private:
    // The button dips to 0.9 and returns to 1.0 in 0.2 s. The car's jump has no travel of its own,
    // one hop 120 high, and is added beside the endless drive without stopping it.
    void onPlay(MenuItem* item) {
        SoundEngine::shared().playEffect("other button.mp3");
        item->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)));
        car_->runAction(JumpBy::create(0.8f, Vec2(0, 0), 120, 1));
        log("Test screen: play");
    }

    Label* title_ = nullptr;
    Sprite* car_ = nullptr;
    bool small_ = false;
};

namespace {

class TestApplication : public Application {
public:
    bool onLaunch() override {
        Director& director = Director::shared();
        // The design size is set before the scene is built, whose positions are written for 1024 x
        // 768; the title's x of 512, for example, is the middle.
        director.setDesignResolutionSize(1024, 768);
        director.setAnimationInterval(1.0 / 60.0);
        director.runWithScene(HostTestScreen::scene());
        return true;
    }
    // Reached through DirectorDriver::enterBackground. Each call here has its counterpart in
    // onEnterForeground, so a change to one needs the matching change in the other.
    void onEnterBackground() override {
        Director::shared().stopAnimation();
        SoundEngine::shared().pauseBackgroundMusic();
        SoundEngine::shared().pauseAllEffects();
    }
    void onEnterForeground() override {
        Director::shared().startAnimation();
        SoundEngine::shared().resumeBackgroundMusic();
        SoundEngine::shared().resumeAllEffects();
    }
};

}  // namespace

// The application is created and run on the first call alone; a later call just passes on the new
// frame size. The static pointer keeps the application alive until the program exits.
void RunTestScreen(int widthPixels, int heightPixels) {
    static std::unique_ptr<TestApplication> app;
    Director::shared().setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    if (!app) {
        app = std::make_unique<TestApplication>();
        app->run();
    }
}
