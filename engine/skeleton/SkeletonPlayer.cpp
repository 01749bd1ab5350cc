/*
 * Runs a skeleton as a scene node: each update advances the tracks by scaled time and rebuilds the
 * pose, and draw turns that pose into quads. The pose and the tracks keep plain pointers into the
 * data that files_ holds, so files_ must stay alive while they are in use.
 */
#include "engine/skeleton/SkeletonPlayer.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonQuads.h"

namespace engine {

namespace {
// Tracks beyond this are refused: the game uses one, and a stray index must not grow memory.
constexpr int kMaxTracks = 8;
}

SkeletonPlayer* SkeletonPlayer::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale) {
    auto* player = new SkeletonPlayer();
    player->initWithFile(jsonFile, atlasFile, scale);
    player->autorelease();
    return player;
}

bool SkeletonPlayer::initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    if (!Node::init()) return false;
    // A failed load leaves files_ null while init still succeeds, which is why the methods that
    // need the data check files_ first.
    files_ = loadSkeletonFiles(jsonFile, atlasFile, scale);
    pose_ = SkeletonPose(files_ ? &files_->data : nullptr);
    scheduleUpdate();
    return true;
}

const AnimationData* SkeletonPlayer::findAnimation(const std::string& name) const {
    if (!files_) return nullptr;
    const AnimationData* a = files_->data.findAnimation(name);
    if (!a) log("Skeleton has no animation %s", name.c_str());
    return a;
}

// Grows the list on demand: asking for track 2 first also creates tracks 0 and 1, which stay empty
// and pose nothing. The pointer goes stale when the list grows again or is cleared.
AnimationTrack* SkeletonPlayer::trackAt(int track) {
    if (track < 0 || track >= kMaxTracks) {
        log("Skeleton track %d out of range", track);
        return nullptr;
    }
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return &tracks_[static_cast<size_t>(track)];
}

bool SkeletonPlayer::setAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* a = findAnimation(name);
    // The name is looked up first, so an unknown animation does not grow the track list.
    AnimationTrack* t = a ? trackAt(track) : nullptr;
    if (!t) return false;
    t->setAnimation(a, loop);
    // Posing at once lets boneLocation and a draw before the next update see the new animation.
    poseNow();
    return true;
}

bool SkeletonPlayer::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* a = findAnimation(name);
    AnimationTrack* t = a ? trackAt(track) : nullptr;
    if (!t) return false;
    t->addAnimation(a, loop, delay);
    poseNow();
    return true;
}

// The pose stays as it was until something poses again, normally the next update.
void SkeletonPlayer::clearTracks() { tracks_.clear(); }

const AnimationTrack* SkeletonPlayer::getTrack(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return &tracks_[static_cast<size_t>(track)];
}

void SkeletonPlayer::setBonesToSetupPose() {
    pose_.setBonesToSetupPose();
    pose_.updateWorldTransforms();
}

void SkeletonPlayer::setSlotsToSetupPose() { pose_.setSlotsToSetupPose(); }

void SkeletonPlayer::setToSetupPose() {
    pose_.setToSetupPose();
    pose_.updateWorldTransforms();
}

// Timelines write only what they key, so without the reset, values left by an earlier animation
// would linger. World transforms come last because they are computed from the local values the
// tracks have just written.
void SkeletonPlayer::poseNow() {
    pose_.setToSetupPose();
    for (const AnimationTrack& t : tracks_) t.apply(pose_);
    pose_.updateWorldTransforms();
}

void SkeletonPlayer::update(float dt) {
    if (!files_) return;
    for (AnimationTrack& t : tracks_) t.update(dt * timeScale_);
    poseNow();
}

Vec2 SkeletonPlayer::boneLocation(const std::string& bone) const {
    if (!files_) return {};
    int i = files_->data.findBone(bone);
    if (i < 0) return {};
    return pose_.bones()[static_cast<size_t>(i)].world.apply({0, 0});
}

void SkeletonPlayer::draw(Renderer& renderer, const Affine& toWorld) {
    if (!files_) return;
    std::vector<const Texture*> pages;
    pages.reserve(files_->pages.size());
    for (const RefPtr<Texture>& p : files_->pages) pages.push_back(p.get());
    Color3B c = getDisplayedColor();
    Color4F tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getDisplayedOpacity() / 255.0f};
    // Kept as a member so the buffer's storage can be reused from frame to frame.
    quads_.clear();
    appendSkeletonQuads(pose_, files_->atlas, pages, toWorld, tint, quads_);
    for (const QuadDraw& q : quads_) renderer.drawQuad(q);
}

}  // namespace engine
