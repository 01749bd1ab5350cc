// A node that plays a skeletal animation read from a skeleton JSON file and its atlas.
//
// The skeleton's origin is the node's origin (content size 0): the node's position places the
// skeleton's root, its scale and rotation scale and turn the whole character. Animations play
// on tracks (track 0 is the usual one; higher tracks are applied after it and win where they
// key the same bone). Every frame the pose starts from the setup pose and the tracks are
// applied at their times, scaled by the time scale.
//
// Files that are missing or broken give an empty node (nothing drawn, animations ignored) and
// one log line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonFile.h"
#include "engine/skeleton/SkeletonPose.h"

namespace engine {

class SkeletonPlayer : public Node {
public:
    // `scale` multiplies every length of the file (bones, attachments, translations).
    static SkeletonPlayer* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                          float scale = 1.0f);

    SkeletonPlayer() = default;
    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale);

    bool isLoaded() const { return files_ != nullptr; }

    // Plays `name` from its start at once, dropping what was queued on the track. false (and
    // one log line) when there is no such animation.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues `name` after the track's last entry: with delay 0 it starts when that one has
    // played through once; a positive delay counts from the start of that one.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    void clearTracks();
    const AnimationTrack* getTrack(int track) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setToSetupPose();

    const SkeletonPose& pose() const { return pose_; }
    // A bone's origin in this node's space; (0, 0) for an unknown bone.
    Vec2 boneLocation(const std::string& bone) const;

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& toWorld) override;

private:
    const AnimationData* findAnimation(const std::string& name) const;
    AnimationTrack* trackAt(int track);
    void poseNow();

    std::shared_ptr<const SkeletonFiles> files_;
    SkeletonPose pose_;
    std::vector<AnimationTrack> tracks_;
    float timeScale_ = 1.0f;
    std::vector<QuadDraw> quads_;
};

}  // namespace engine
