/*
 * Runs a button's callback, tests whether a point hits it, and picks the picture it shows. The
 * picture items hold up to three children, one for each look; a change of picture, pressed state
 * or enabled state ends in updateImagesVisibility, which works out the look again from the current
 * flags. Items built from file names only turn the names into sprites and leave the rest to the
 * node-based class.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItem* MenuItem::create(MenuCallback callback) {
    MenuItem* item = createNode<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    anchor_ = {0.5f, 0.5f};
    // The pictures are children, so fading or tinting the item reaches them only through these two
    // flags, which the children read on their parent.
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole screen); keep it until it returns.
    RefPtr<MenuItem> keep(this);
    // Run a copy: the callback may call setCallback on this item, which would otherwise destroy
    // the function while it is executing.
    auto callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    // An item squashed to nothing (scale 0, as buttons wait before they pop in) covers no
    // point; its transform has no inverse to map the touch back with.
    Affine toWorld = nodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    // Node space starts at the lower-left corner whatever the anchor is, so the area runs from (0,
    // 0) to the content size.
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

// ---- MenuItemSprite ----------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuCallback callback) {
    auto* item = new MenuItemSprite();
    item->initWithImages(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled,
                                    MenuCallback callback) {
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the picture in one of the three members, passed by reference. The slot is a plain pointer,
// and the child list's reference keeps the picture alive. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (image) {
        addChild(image);
        // Lower-left corner on the item's origin, so an unscaled normal picture exactly covers the
        // content size taken from it.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image);
    // Only the normal picture sets the size, and with it the touch area. Clearing the picture
    // leaves the last size in place.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base call must come first, since the choice of picture reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Exactly one look shows; a missing selected or disabled picture falls back to normal.
    Node* shown = normalImage_;
    // Disabled wins over pressed: a disabled item without a disabled picture shows the normal one
    // even while isSelected_ is true.
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_;
    } else if (enabled_ && isSelected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image) image->setVisible(image == shown);
    }
}

// ---- MenuItemImage -----------------------------------------------------------------------

namespace {
Node* pictureOrNull(const std::string& fileName) {
    return fileName.empty() ? nullptr : Sprite::create(fileName);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile,
                                     const std::string& selectedFile, MenuCallback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile,
                                     const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
    auto* item = new MenuItemImage();
    item->initWithImages(pictureOrNull(normalFile), pictureOrNull(selectedFile),
                         pictureOrNull(disabledFile), std::move(callback));
    item->autorelease();
    return item;
}

void MenuItemImage::setNormalImageFile(const std::string& fileName) {
    setNormalImage(pictureOrNull(fileName));
}

void MenuItemImage::setSelectedImageFile(const std::string& fileName) {
    setSelectedImage(pictureOrNull(fileName));
}

void MenuItemImage::setDisabledImageFile(const std::string& fileName) {
    setDisabledImage(pictureOrNull(fileName));
}

}  // namespace engine
