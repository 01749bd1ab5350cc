// A live pose of a skeleton (bone transforms, slot attachments and colours) and the track that
// plays its animations in order.
//
// Skeleton space as in SkeletonData.h: points, y up, counter-clockwise degrees.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct BonePose {
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    Affine world;  // bone space to skeleton space, after updateWorldTransforms()
};

struct SlotPose {
    std::string attachment;  // empty: nothing drawn
    Color4F color;
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData* data = nullptr);

    const SkeletonData* data() const { return data_; }
    std::vector<BonePose>& bones() { return bones_; }
    const std::vector<BonePose>& bones() const { return bones_; }
    std::vector<SlotPose>& slots() { return slots_; }
    const std::vector<SlotPose>& slots() const { return slots_; }

    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setToSetupPose() {
        setBonesToSetupPose();
        setSlotsToSetupPose();
    }

    // Poses the timelines of `animation` at `time` seconds (keyed values replace the setup
    // values: rotate and translate add to them, scale multiplies them).
    void apply(const AnimationData& animation, float time);

    // World transforms of all bones from their local values, parents first.
    void updateWorldTransforms();

private:
    const SkeletonData* data_ = nullptr;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
};

// One track of animations: the current one and those queued after it.
class AnimationTrack {
public:
    struct Entry {
        const AnimationData* animation = nullptr;
        bool loop = false;
        float delay = 0.0f;    // queued entries: as given to addAnimation
        float time = 0.0f;     // seconds played
        float startsAt = 0.0f;  // the front of the queue: the current entry's time at which it starts
    };

    // Plays `animation` from its start at once, dropping the queue.
    void setAnimation(const AnimationData* animation, bool loop);
    // Queues `animation` after the last entry. With delay 0 it starts when the previous entry
    // has played through (a looping one: at the end of the round it is in); a positive delay
    // counts from when the previous one started.
    void addAnimation(const AnimationData* animation, bool loop, float delay = 0.0f);
    void clear();

    // Advances by `dt` seconds of animation time, moving on through the queue.
    void update(float dt);
    // Poses the current animation onto `pose` (which should hold the setup pose first).
    void apply(SkeletonPose& pose) const;

    const Entry* current() const { return current_.animation ? &current_ : nullptr; }
    size_t queued() const { return queue_.size(); }

private:
    // When `next` starts, in the time of `previous`.
    static float startTime(const Entry& previous, const Entry& next);

    Entry current_;
    std::deque<Entry> queue_;
};

}  // namespace engine
