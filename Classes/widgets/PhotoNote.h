// The note that a photo was saved: the picture, in a white frame, shrinks and flies into a
// small folder at the top of the screen, the folder hops, and a caption says so. After
// kSeconds the note fades and takes itself away; it never takes a touch or a key.
//
// Space: the note covers the screen from (0, 0); add it to something that does not scroll
// (the scene) so it stays over what the player sees.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class PhotoNote : public engine::Layer {
public:
    // `picturePath`: the saved photo (a missing file gives the note without its picture).
    // `caption`: the text under the folder.
    static PhotoNote* create(const std::string& picturePath, const std::string& caption);

    bool initWithPicture(const std::string& picturePath, const std::string& caption);
    std::string className() const override { return "PhotoNote"; }

    static constexpr float kSeconds = 2.6f;           // from the first frame to gone
    static constexpr float kFlySeconds = 0.7f;        // the picture's flight into the folder
    static constexpr engine::Vec2 kFolder{400, 600};  // the folder's centre on the screen

    engine::Sprite* photo = nullptr;   // null when the picture could not be read
    engine::Sprite* folder = nullptr;
    engine::Label* label = nullptr;
};

// Shows the note over the screen it is part of whenever the host says the shared photo is
// saved ("Image_Save.png" of the writable folder), while that screen is on the stage. A
// screen with a photo button adds one; it draws nothing.
class PhotoNoteWatcher : public engine::Node {
public:
    static PhotoNoteWatcher* create();
    std::string className() const override { return "PhotoNoteWatcher"; }

    void onEnter() override;
    void onExit() override;
    // The note on this node's scene, above everything on it.
    void Photo_Saved();

private:
    int observer_ = 0;
};
