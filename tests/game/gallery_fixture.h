// The saved cars gallery on the headless director, after the first launch's slot keys. Saved
// cars are made as a child's driving leaves them: the slot in use, listed in the order, its
// design document, car picture and album picture (1024 x 768, transparent but for a small car
// in the slot's own colour) in the writable folder.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/storage/CarSlots.h"
#include "Classes/storage/SaveCar_Screen.h"
#include "Classes/widgets/PageScrollLayer.h"
#include "GameFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GalleryFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Btn_Scale_Y = 1.25f;
        ASSERT_TRUE(Initialise_Slots_On_First_Launch());
        logSink_ = engine::addLogSink([this](std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        engine::removeLogSink(logSink_);
        GameFixture::TearDown();
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    // Saved cars in the order given, oldest first.
    void saveCars(const std::vector<int>& order) {
        for (size_t i = 0; i < order.size(); ++i) {
            int slot = order[i];
            store().setBool(Slot_Key(slot), true);
            store().setInt(Stack_Key(static_cast<int>(i)), slot);
            // The pictures of a slot are always the same: written once a test.
            if (!fileExists(albumName(slot))) writeAlbum(slot);
            writeFile("Dorsk_Car_" + std::to_string(slot) + ".xml", "<?xml version=\"1.0\"?>\n<Car/>\n");
            if (!fileExists("Dorsk_Car_Photo_Car_" + std::to_string(slot) + ".png")) writeCarPicture(slot);
        }
        store().flush();
    }
    // Cars in slots 0 .. n-1, saved in that order.
    void saveCarCount(int n) {
        std::vector<int> order;
        for (int k = 0; k < n; ++k) order.push_back(k);
        saveCars(order);
    }

    static std::string albumName(int slot) { return "Dorsk_Car_Photo_Album_" + std::to_string(slot) + ".png"; }
    std::string albumPath(int slot) const { return (dataDir_ / albumName(slot)).string(); }

    // A distinct colour for every slot, so a picture tells which car it shows.
    static void slotColour(int slot, double rgb[3]) {
        rgb[0] = ((slot + 1) * 67 % 200 + 40) / 255.0;
        rgb[1] = ((slot + 1) * 131 % 200 + 40) / 255.0;
        rgb[2] = ((slot + 1) * 29 % 200 + 40) / 255.0;
    }

    // The album picture as a level leaves it: the car body and two wheels in the middle of a
    // transparent 1024 x 768 picture (body x 407..617, y 287..421, wheels at y 286).
    void writeAlbum(int slot) const {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
        cairo_t* cr = cairo_create(surface);
        double rgb[3];
        slotColour(slot, rgb);
        cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
        // Image rows count from the top: layout y 421 is row 347.
        cairo_rectangle(cr, 407, 768 - 421, 210, 134);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        for (double x : {449.0, 575.0}) {
            cairo_arc(cr, x, 768 - 286, 26, 0, 6.2832);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, albumPath(slot).c_str());
        cairo_surface_destroy(surface);
    }
    void writeCarPicture(int slot) const {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 727, 464);
        std::string path = (dataDir_ / ("Dorsk_Car_Photo_Car_" + std::to_string(slot) + ".png")).string();
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
    void writeFile(const std::string& name, const std::string& content) const {
        std::ofstream(dataDir_ / name, std::ios::binary) << content;
    }
    bool fileExists(const std::string& name) const { return std::filesystem::exists(dataDir_ / name); }
    // The three files of a slot, each present or not.
    std::vector<bool> slotFiles(int slot) const {
        std::string k = std::to_string(slot);
        return {fileExists("Dorsk_Car_Photo_Album_" + k + ".png"), fileExists("Dorsk_Car_" + k + ".xml"),
                fileExists("Dorsk_Car_Photo_Car_" + k + ".png")};
    }

    // The order as stored, up to its first -1.
    static std::vector<int> storedOrder() {
        std::vector<int> order;
        for (int i = 0; i < kSlotCount; ++i) {
            int slot = store().getInt(Stack_Key(i), -1);
            if (slot == -1) break;
            order.push_back(slot);
        }
        return order;
    }

    void open() {
        engine::Scene* scene = SaveCar_Screen::scene();
        screen = static_cast<SaveCar_Screen*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    // The screen shown now (or being faded to): its class name, and the gallery when it is one.
    static engine::Node* shownLayer() {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return nullptr;
        return running->getChildren().front();
    }
    static std::string shownClass() {
        engine::Node* layer = shownLayer();
        return layer == nullptr ? "" : layer->className();
    }
    static SaveCar_Screen* shownGallery() { return dynamic_cast<SaveCar_Screen*>(shownLayer()); }

    // Where the centre of a node is on the screen, in logical points.
    static engine::Vec2 centre(const engine::Node* node) {
        engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tap(engine::Vec2 at) {
        down(at.x, at.y);
        up(at.x, at.y);
    }
    void tapNode(const engine::Node* node) { tap(centre(node)); }
    void back() {
        engine::Director::shared().handleBackKey();
        frames(1);
    }

    // Delete mode on, then the delete button of card i; the popup has settled.
    void askToDelete(int card) {
        if (!Close_On) tapNode(screen->DeleteMode_Item);
        tapNode(screen->deleteItems[card]);
        wait(0.3);
    }
    // The YES and NO buttons of the delete popup.
    engine::MenuItem* popupButton(const std::string& picture) const {
        for (engine::Node* child : screen->DeletePopup->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child);
            if (menu == nullptr) continue;
            for (engine::Node* node : menu->getChildren()) {
                auto* item = dynamic_cast<engine::MenuItemImage*>(node);
                auto* look = item == nullptr ? nullptr : dynamic_cast<engine::Sprite*>(item->getNormalImage());
                if (look != nullptr && look->getSpriteName() == picture) return item;
            }
        }
        return nullptr;
    }

    // The colour shown at a point of the screen (logical points; the frame is 1024 x 768).
    static engine::Color3B shownColour(engine::Vec2 at) {
        engine::Director::shared().drawScene();
        cairo_surface_t* frame = engine::Director::shared().getFrameSurface();
        cairo_surface_flush(frame);
        const unsigned char* data = cairo_image_surface_get_data(frame);
        int stride = cairo_image_surface_get_stride(frame);
        int x = static_cast<int>(at.x);
        int row = 767 - static_cast<int>(at.y);
        uint32_t argb = *reinterpret_cast<const uint32_t*>(data + row * stride + x * 4);
        return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
    }
    static engine::Color3B colourOf(int slot) {
        double rgb[3];
        slotColour(slot, rgb);
        auto byte = [](double v) { return static_cast<uint8_t>(v * 255.0 + 0.5); };
        return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2])};
    }
    // Where card i shows the middle of its car's body: 30 points below the album's centre.
    engine::Vec2 carBodyOnCard(int card) const {
        engine::Size frame = screen->frameItems[card]->getContentSize();
        return screen->frameItems[card]->convertToWorldSpace({frame.width * 0.5f, frame.height / 1.4f - 30});
    }

    // The message label of a popup.
    static engine::Label* messageOf(const engine::Node* popup) {
        for (engine::Node* child : popup->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    }

    int timesPlayed(const std::string& name) const {
        int n = 0;
        for (const auto& effect : sound_->playedEffects()) n += effect == name ? 1 : 0;
        return n;
    }
    bool logged(const std::string& text) const {
        for (const auto& line : logs) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    SaveCar_Screen* screen = nullptr;
    std::vector<std::string> logs;

private:
    int logSink_ = 0;
};
