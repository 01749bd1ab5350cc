// Scene dumps: every node with every key, world bounding boxes, picture names of sprites and
// menu items, label texts, enabled flags, children in drawing order.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/common/DirectorDriver.h"
#include "platform/common/SceneDump.h"

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

// Builds small scene trees in memory, dumps them to JSON and compares the result with values
// worked out by hand; the last test goes through DirectorDriver and a running scene instead.
// blankTexture and namedSprite supply sprites without picture files, so the names in a dump are
// those the test set. The first three tests hand their root node straight to dumpNode and need no
// running scene. The driver test starts one on the shared Director, which the fixture ends after
// each test.
Texture* blankTexture(int w, int h) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    Texture* texture = Texture::createWithSurface(surface);
    // Gives up the reference from the create call; from here on the texture has to keep the pixels
    // alive by itself.
    cairo_surface_destroy(surface);
    return texture;
}

Sprite* namedSprite(const std::string& name, int w, int h) {
    Sprite* sprite = Sprite::createWithTexture(blankTexture(w, h));
    // The texture comes from a bare surface, with no file behind it, so the name has to be set by
    // hand for the dump to show one.
    sprite->setSpriteName(name);
    return sprite;
}

}  // namespace

// A screen layer with a class name of its own, as the game's screens have (outside any
// namespace, like theirs).
class Dump_Screen : public Layer {};

class SceneDump : public ::testing::Test {
protected:
    // The Director is shared by the whole process; without this a scene started by one test would
    // still be there in the next.
    void TearDown() override { Director::shared().end(); }
};

TEST_F(SceneDump, EveryNodeCarriesEveryKey) {
    RefPtr<Scene> scene(Scene::create());
    Layer* layer = createNode<Dump_Screen>();
    scene->addChild(layer);
    Sprite* car = namedSprite("Car_1.png", 100, 50);
    car->setPosition(200, 300);
    car->setTag(7);
    car->setScale(2.0f, 0.5f);
    car->setOpacity(128);
    car->setColor(Color3B{10, 20, 30});
    // Hidden nodes must be dumped too: the sprite is looked up below and reports visible as false.
    car->setVisible(false);
    layer->addChild(car, 3);

    json dump = platform::dumpNode(scene.get());
    const char* keys[] = {"class", "tag", "z", "x", "y", "anchor", "scale", "rotation", "visible", "opacity",
                          "color", "size", "bbox", "sprite", "text", "enabled", "children"};
    // A std::function, because the lambda calls itself for the children. The size is asserted
    // first so that the iterator cannot run past the end of a node with too few keys. Keys are
    // compared by position, which works because ordered_json keeps insertion order.
    std::function<void(const json&)> check = [&](const json& node) {
        ASSERT_EQ(node.size(), std::size(keys));
        auto it = node.begin();
        for (const char* key : keys) EXPECT_EQ((it++).key(), key);
        for (const json& child : node["children"]) check(child);
    };
    check(dump);

    EXPECT_EQ(dump["class"], "Scene");
    const json& screen = dump["children"][0];
    EXPECT_EQ(screen["class"], "Dump_Screen");
    // A key that does not apply to a node is present with a null value, not left out.
    EXPECT_EQ(screen["enabled"], nullptr);
    const json& sprite = screen["children"][0];
    EXPECT_EQ(sprite["class"], "Sprite");
    EXPECT_EQ(sprite["tag"], 7);
    EXPECT_EQ(sprite["z"], 3);
    EXPECT_EQ(sprite["x"], 200);
    EXPECT_EQ(sprite["y"], 300);
    EXPECT_EQ(sprite["anchor"], json::array({0.5, 0.5}));
    EXPECT_EQ(sprite["scale"], json::array({2, 0.5}));
    EXPECT_EQ(sprite["visible"], false);
    EXPECT_EQ(sprite["opacity"], 128);
    EXPECT_EQ(sprite["color"], json::array({10, 20, 30}));
    // The size is the unscaled one; the scale shows up in bbox.
    EXPECT_EQ(sprite["size"], json::array({100, 50}));
    // Left, bottom, right, top. The 100 x 50 sprite scaled by 2 and 0.5 is 200 x 25, centred on
    // 200,300 by its middle anchor: x runs from 100 to 300 and y from 287.5 to 312.5.
    EXPECT_EQ(sprite["bbox"], json::array({100, 287.5, 300, 312.5}));
    EXPECT_EQ(sprite["sprite"], "Car_1.png");
    EXPECT_EQ(sprite["text"], nullptr);
}

TEST_F(SceneDump, BoxesAreInWorldPointsThroughScaledParents) {
    RefPtr<Scene> scene(Scene::create());
    Layer* layer = Layer::create();
    // A screen shrunk for the host's banner: anchor at the top middle, scale y 0.85.
    layer->setAnchorPoint(Vec2(0.5f, 1.0f));
    layer->setScaleY(0.85f);
    scene->addChild(layer);
    Node* holder = Node::create();
    holder->setPosition(100, 100);
    holder->setRotation(90);
    layer->addChild(holder);
    Sprite* s = namedSprite("s.png", 40, 20);
    s->setAnchorPoint(Vec2(0, 0));
    holder->addChild(s);

    json dump = platform::dumpNode(scene.get());
    const json& sprite = dump["children"][0]["children"][0]["children"][0];
    EXPECT_EQ(sprite["x"], 0);
    // The quarter turn is clockwise, so the 40 x 20 sprite hangs below the holder: x 100 to 120, y
    // 60 to 100. The layer then shrinks y towards its top edge at 768: 768 - 0.85 * 708 = 166.2
    // and 768 - 0.85 * 668 = 200.2. The comparison is exact, so rounding noise must not reach the
    // dump.
    EXPECT_EQ(sprite["bbox"], json::array({100, 166.2, 120, 200.2})) << sprite["bbox"].dump();
}

TEST_F(SceneDump, MenusItemsAndLabelsShowWhatTheChildSees) {
    RefPtr<Scene> scene(Scene::create());
    Layer* layer = Layer::create();
    scene->addChild(layer);
    MenuItemSprite* play = MenuItemSprite::create(namedSprite("mainscreen_playbtn.png", 80, 80),
                                                  namedSprite("mainscreen_playbtn_pressed.png", 80, 80));
    MenuItemSprite* off = MenuItemSprite::create(namedSprite("sb_sound-off.png", 60, 60), nullptr);
    off->setEnabled(false);
    Menu* menu = Menu::create(play, off);
    menu->setEnabled(false);
    layer->addChild(menu, 10);
    Label* label = Label::create("GO", "AlwaysNever", 40);
    layer->addChild(label, 20);
    Sprite* behind = namedSprite("bg.png", 10, 10);
    // Added after the menu and the label but with the lowest z, so it comes first in the dump.
    layer->addChild(behind, -1);
    Sprite* plain = Sprite::create();
    // Shares z 10 with the menu; equal z keeps the order of adding, which puts it at index 2,
    // before the label at z 20.
    layer->addChild(plain, 10);

    // Must be a copy: the dump is a temporary that dies at the end of this statement, and a
    // reference into it would dangle.
    json children = platform::dumpNode(scene.get())["children"][0]["children"];
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]["sprite"], "bg.png") << "children come in drawing order";
    EXPECT_EQ(children[1]["class"], "Menu");
    EXPECT_EQ(children[1]["enabled"], false);
    EXPECT_EQ(children[1]["children"][0]["sprite"], "mainscreen_playbtn.png");
    // The flag is the item's own: the menu around it is disabled, and the item still reports true.
    EXPECT_EQ(children[1]["children"][0]["enabled"], true);
    EXPECT_EQ(children[1]["children"][1]["enabled"], false);
    EXPECT_EQ(children[2]["sprite"], nullptr) << "an empty sprite has no picture name";
    EXPECT_EQ(children[3]["class"], "Label");
    EXPECT_EQ(children[3]["text"], "GO");
    EXPECT_EQ(children[3]["enabled"], nullptr);
}

TEST_F(SceneDump, DriverReportsTheScreenLayerOfTheRunningScene) {
    EXPECT_EQ(platform::DirectorDriver::screenClass(nullptr), "");
    RefPtr<Scene> empty(Scene::create());
    EXPECT_EQ(platform::DirectorDriver::screenClass(empty.get()), "Scene");

    platform::DirectorDriver driver([](int, int) {
        Scene* scene = Scene::create();
        scene->addChild(createNode<Dump_Screen>());
        scene->addChild(LayerColor::create(Color4B{0, 0, 0, 128}), 10000);  // a popup over it
        Director::shared().runWithScene(scene);
    });
    EXPECT_EQ(driver.frameSurface(), nullptr) << "nothing drawn before the first frame";
    driver.start(1024, 768);
    // The popup is the scene's second child and has the higher z, yet the screen layer is the one
    // named. The answer is there right after start, before a frame has run.
    EXPECT_EQ(driver.shownScreen(), "Dump_Screen");
    driver.frame(1.0 / 60.0);
    ASSERT_NE(driver.frameSurface(), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(driver.frameSurface()), 1024);
    EXPECT_EQ(driver.dumpScene()["children"][1]["class"], "LayerColor");

    Scene* next = Scene::create();
    next->addChild(Layer::create());
    // The fade lasts a second and one frame of 1/60 follows, so the check below falls in the
    // middle of it. The new scene's plain Layer must be named, neither the transition nor the old
    // Dump_Screen.
    Director::shared().replaceScene(TransitionFade::create(1.0f, next));
    driver.frame(1.0 / 60.0);
    EXPECT_EQ(driver.shownScreen(), "Layer") << "during a fade the screen faded to counts";
}
