// Buttons of a menu. An item calls its callback (with itself as the sender) when its menu
// activates it. Items made from pictures show the normal picture, the selected one while
// pressed and the disabled one (or the normal one when there is none) while disabled.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem;
class Sprite;

using MenuCallback = std::function<void(MenuItem* sender)>;

class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback = {});

    MenuItem();
    bool init() override { return true; }

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // Calls the callback when enabled.
    virtual void activate();
    // Pressed / released look.
    virtual void selected() { isSelected_ = true; }
    virtual void unselected() { isSelected_ = false; }
    bool isSelected() const { return isSelected_; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The hit area in the parent's space (the bounding box).
    Rect rect() const { return boundingBox(); }
    // Whether a world point falls on the item's content (scale and rotation included).
    bool containsWorldPoint(Vec2 worldPoint) const;

protected:
    MenuCallback callback_;
    bool isSelected_ = false;
    bool enabled_ = true;
};

// An item made of nodes (usually sprites) for its normal, selected and disabled looks. The
// nodes become the item's children; its content size is that of the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  MenuCallback callback = {});

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

// An item made from picture files. An empty file name means no picture for that look.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 MenuCallback callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback = {});

    // Replaces a picture (the sprite name follows the file).
    void setNormalImageFile(const std::string& fileName);
    void setSelectedImageFile(const std::string& fileName);
    void setDisabledImageFile(const std::string& fileName);
};

}  // namespace engine
