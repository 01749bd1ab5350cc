/*
 * Builds the saved-photo note as separate action sequences on the folder, the picture, the caption
 * and its band, all started in one init call. No sequence waits for another, so they line up only
 * through their durations: the picture lands at 0.25 + 0.7 = 0.95 s, the moment the caption starts
 * to appear. The watcher listens for the host's notification between onEnter and onExit and puts a
 * new note on the scene for each one.
 */
#include "Classes/widgets/PhotoNote.h"

#include <limits>

#include "Classes/shell/HostBridge.h"
#include "Classes/shell/MultiLanguage.h"
#include "engine/base/NotificationCenter.h"
#include "engine/data/FileUtils.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

// On a 1024 x 768 capture this gives about 430 x 323 points at the start, and kPhotoEndScale about
// 51 x 38 at the folder.
constexpr float kPhotoStartScale = 0.42f;  // of the 1024 x 768 capture
constexpr float kPhotoEndScale = 0.05f;
constexpr float kFrame = 14;               // white border round the picture, points
constexpr float kFadeSeconds = 0.4f;

}  // namespace

// The note comes back autoreleased, so the caller must add it to a parent to keep it. Null means
// that the layer itself failed to initialise; an unreadable picture still yields a note.
PhotoNote* PhotoNote::create(const std::string& picturePath, const std::string& caption) {
    auto* note = new PhotoNote();
    if (!note->initWithPicture(picturePath, caption)) {
        note->release();
        return nullptr;
    }
    note->autorelease();
    return note;
}

bool PhotoNote::initWithPicture(const std::string& picturePath, const std::string& caption) {
    if (!Layer::init()) return false;
    // The closing FadeOut runs on this layer alone; cascading carries it to the folder, caption
    // and band.
    setCascadeOpacityEnabled(true);

    folder = engine::Sprite::create("Photo_Folder.png");
    folder->setPosition(kFolder);
    folder->setScale(0);
    addChild(folder, 1);
    // The folder pops up, then hops as the picture lands in it.
    folder->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, 1.0f)), engine::DelayTime::create(kFlySeconds - 0.2f),
        engine::ScaleTo::create(0.08f, 1.2f, 0.85f), engine::EaseBounceOut::create(engine::ScaleTo::create(0.3f, 1.0f))));

    // Read fresh from the file: the cache may still hold the picture of an earlier photo.
    engine::Texture* picture = engine::Texture::createFromFile(picturePath);
    if (picture != nullptr) {
        engine::Size size = picture->contentSize();
        photo = engine::Sprite::createWithTexture(picture);
        photo->setSpriteName("PhotoNote picture");
        // The frame is a child of the picture and shrinks with it, so its border is given in
        // unscaled units: 14 / 0.42 is about 33.3, which shows as 14 points at the start scale.
        auto* frame = engine::LayerColor::create({255, 255, 255, 255}, size.width + 2 * kFrame / kPhotoStartScale,
                                                 size.height + 2 * kFrame / kPhotoStartScale);
        frame->setPosition(-kFrame / kPhotoStartScale, -kFrame / kPhotoStartScale);
        photo->addChild(frame, -1);
        photo->setPosition(512, 384);
        photo->setScale(kPhotoStartScale);
        photo->setRotation(-4);
        addChild(photo, 2);
        // The first 0.25 s leave the folder time to pop up. The three actions of the Spawn last
        // equally long, so the picture is hidden exactly when it arrives.
        photo->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.25f),
            engine::Spawn::create(engine::EaseInOut::create(engine::MoveTo::create(kFlySeconds, kFolder), 2.0f),
                                  engine::ScaleTo::create(kFlySeconds, kPhotoEndScale),
                                  engine::RotateTo::create(kFlySeconds, 8)),
            engine::Hide::create()));
    } else {
        engine::log("Photo note: %s cannot be read; the note shows without it", picturePath.c_str());
    }

    label = engine::Label::create(caption, "AlwaysNever", 34);
    label->setColor({255, 255, 255});
    label->setPosition(kFolder.x, kFolder.y - 78);
    label->setOpacity(0);
    addChild(label, 3);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f + kFlySeconds), engine::FadeIn::create(0.2f)));
    // A soft dark band behind the caption, so it reads over a bright sky and a dark night alike.
    engine::Size text = label->getContentSize();
    auto* band = engine::LayerColor::create({43, 29, 58, 150}, text.width + 40, text.height + 12);
    // The band is placed by its lower left corner, hence the half sizes: a caption 200 wide gives
    // a band 240 wide that starts at x = 400 - 120 = 280.
    band->setPosition(kFolder.x - (text.width + 40) / 2, kFolder.y - 78 - (text.height + 12) / 2);
    band->setOpacity(0);
    addChild(band, 2);
    // FadeTo stops at the band's own alpha of 150; a FadeIn would make it fully opaque.
    band->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f + kFlySeconds), engine::FadeTo::create(0.2f, 150)));

    // The fade starts at 2.6 - 0.4 = 2.2 s. RemoveSelf must stay last, since it takes the note off
    // the scene.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds - kFadeSeconds), engine::FadeOut::create(kFadeSeconds),
                                       engine::RemoveSelf::create()));
    return true;
}

PhotoNoteWatcher* PhotoNoteWatcher::create() { return engine::createNode<PhotoNoteWatcher>(); }

void PhotoNoteWatcher::onEnter() {
    Node::onEnter();
    // Zero means not registered, so a repeated enter cannot add a second observer.
    if (observer_ == 0) {
        observer_ = engine::NotificationCenter::shared().addObserver(kPhotoSavedNotification, [this] { Photo_Saved(); });
    }
}

void PhotoNoteWatcher::onExit() {
    // The callback holds a bare this, so it must not stay registered once the node has left the
    // stage. Clearing the id lets a later onEnter register again.
    if (observer_ != 0) engine::NotificationCenter::shared().removeObserver(observer_);
    observer_ = 0;
    Node::onExit();
}

void PhotoNoteWatcher::Photo_Saved() {
    // On the scene, which does not scroll with a level's car.
    engine::Node* scene = getRoot();
    // Without a scene above this node there is nothing to show the note on.
    if (scene == nullptr || scene == this) return;
    std::string path = engine::FileUtils::shared().writablePath() + "Image_Save.png";
    scene->addChild(PhotoNote::create(path, VrelMultiLanguageString("Photo saved!")), std::numeric_limits<int>::max() - 1);
}
