/*
 * Works out a skeleton's pose at a given time and moves tracks through their queued animations. A
 * track's update advances its clock and picks the current entry; its apply turns that clock into a
 * time within the animation and hands it to the pose, which writes local values.
 * updateWorldTransforms must run after that to bring the world transforms up to date. The pose's
 * bones and slots share their indices with the setup data, and timelines use the same indices.
 */
#include "engine/skeleton/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The key pair around `time`: index of the last key at or before it (or -1 before the first).
template <class Keys>
int keyBefore(const Keys& keys, float time) {
    // Keys must be in ascending time, since the scan stops at the first later one. Where times are
    // equal the last key wins: times 0, 1, 1, 2 at time 1 give index 2.
    int found = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time <= time) found = static_cast<int>(i);
        else break;
    }
    return found;
}

template <class Key>
float shareBetween(const Key& a, const Key& b, float time) {
    float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.curve.apply(t);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Shortest way round between two angles in degrees.
float angleDelta(float from, float to) {
    // fmod keeps the sign, so one correction is enough: from 350 to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Affine localTransform(float x, float y, float rotationCcw, float sx, float sy) {
    float r = degreesToRadians(rotationCcw);
    float c = std::cos(r), s = std::sin(r);
    // Translate * rotate (counter-clockwise, y up) * scale.
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

}  // namespace

// The data is not owned and must outlive the pose. With null data the lists stay empty and the
// other methods return early.
SkeletonPose::SkeletonPose(const SkeletonData* data) : data_(data) {
    if (!data_) return;
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    setToSetupPose();
    updateWorldTransforms();
}

void SkeletonPose::setBonesToSetupPose() {
    if (!data_) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        bones_[i].x = b.x;
        bones_[i].y = b.y;
        bones_[i].rotation = b.rotation;
        bones_[i].scaleX = b.scaleX;
        bones_[i].scaleY = b.scaleY;
    }
}

void SkeletonPose::setSlotsToSetupPose() {
    if (!data_) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment = data_->slots[i].attachment;
        slots_[i].color = data_->slots[i].color;
    }
}

// Bone values are built from the setup pose, not from the current pose, so a second animation
// applied to the same bone property replaces the first instead of adding to it. Bone and colour
// timelines need at least one key, because front() is read before the first key's time.
void SkeletonPose::apply(const AnimationData& animation, float time) {
    if (!data_) return;
    for (const BoneTimeline& t : animation.bones) {
        int k = keyBefore(t.keys, time);
        const BoneData& setup = data_->bones[static_cast<size_t>(t.bone)];
        BonePose& bone = bones_[static_cast<size_t>(t.bone)];
        // Before the first key the first key's value holds.
        float x, y;
        if (k < 0) {
            x = t.keys.front().x;
            y = t.keys.front().y;
        } else if (static_cast<size_t>(k) + 1 >= t.keys.size()) {
            x = t.keys[static_cast<size_t>(k)].x;
            y = t.keys[static_cast<size_t>(k)].y;
        } else {
            const auto& a = t.keys[static_cast<size_t>(k)];
            const auto& b = t.keys[static_cast<size_t>(k) + 1];
            float share = shareBetween(a, b, time);
            // Halfway from 350 to 10 this gives 360, the short way round, where a plain lerp would
            // give 180.
            x = t.kind == BoneTimeline::Kind::Rotate ? a.x + angleDelta(a.x, b.x) * share : lerp(a.x, b.x, share);
            y = lerp(a.y, b.y, share);
        }
        // With a setup rotation of 30 a key of 15 gives 45; with a setup scale of 2 a key of 0.5
        // gives 1.
        switch (t.kind) {
            case BoneTimeline::Kind::Rotate: bone.rotation = setup.rotation + x; break;
            case BoneTimeline::Kind::Translate:
                bone.x = setup.x + x;
                bone.y = setup.y + y;
                break;
            case BoneTimeline::Kind::Scale:
                bone.scaleX = setup.scaleX * x;
                bone.scaleY = setup.scaleY * y;
                break;
        }
    }
    for (const SlotTimeline& t : animation.slots) {
        int k = keyBefore(t.keys, time);
        SlotPose& slot = slots_[static_cast<size_t>(t.slot)];
        if (t.kind == SlotTimeline::Kind::Attachment) {
            // Before the first key the slot keeps what it has.
            if (k >= 0) slot.attachment = t.keys[static_cast<size_t>(k)].attachment;
            continue;
        }
        // Colour keys are absolute: they replace the slot's colour and do not build on the setup
        // value as bone keys do.
        if (k < 0) {
            slot.color = t.keys.front().color;
        } else if (static_cast<size_t>(k) + 1 >= t.keys.size()) {
            slot.color = t.keys[static_cast<size_t>(k)].color;
        } else {
            const auto& a = t.keys[static_cast<size_t>(k)];
            const auto& b = t.keys[static_cast<size_t>(k) + 1];
            float s = shareBetween(a, b, time);
            slot.color = {lerp(a.color.r, b.color.r, s), lerp(a.color.g, b.color.g, s),
                          lerp(a.color.b, b.color.b, s), lerp(a.color.a, b.color.a, s)};
        }
    }
}

void SkeletonPose::updateWorldTransforms() {
    if (!data_) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        BonePose& b = bones_[i];
        Affine local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        int parent = data_->bones[i].parent;
        // Needs parents listed before children, so that the parent's world transform is already
        // this pass's value.
        b.world = parent < 0 ? local : bones_[static_cast<size_t>(parent)].world * local;
    }
}

void AnimationTrack::setAnimation(const AnimationData* animation, bool loop) {
    queue_.clear();
    current_ = {animation, loop, 0.0f, 0.0f, 0.0f};
}

// A looping entry is left at the end of its round: duration 2 and time 5 give ceil(2.5) = 3
// rounds, so 6. The minimum of one round keeps a loop still at time 0 from being skipped. A
// duration of 0 makes the next entry due at the next update that moves time.
float AnimationTrack::startTime(const Entry& previous, const Entry& next) {
    if (next.delay > 0.0f) return next.delay;
    float d = previous.animation ? previous.animation->duration : 0.0f;
    if (d <= 0.0f) return 0.0f;
    if (!previous.loop) return d;
    float rounds = std::max(1.0f, std::ceil(previous.time / d));
    return rounds * d;
}

void AnimationTrack::addAnimation(const AnimationData* animation, bool loop, float delay) {
    if (!animation) return;
    // On an idle track the animation starts at once and the delay is not used.
    if (!current_.animation && queue_.empty()) {
        current_ = {animation, loop, 0.0f, 0.0f, 0.0f};
        return;
    }
    Entry entry{animation, loop, delay, 0.0f, 0.0f};
    // Only the front entry gets a start time; those behind it wait for update to set theirs once
    // the entry before them is current.
    if (queue_.empty()) entry.startsAt = startTime(current_, entry);
    queue_.push_back(entry);
}

void AnimationTrack::clear() {
    queue_.clear();
    current_ = {};
}

void AnimationTrack::update(float dt) {
    if (!current_.animation || dt <= 0.0f) return;
    current_.time += dt;
    // Move on while the next entry is due; leftover time carries into it, so a long step
    // (or a slow frame) can pass through several short animations.
    while (!queue_.empty() && current_.time >= queue_.front().startsAt) {
        float leftover = current_.time - queue_.front().startsAt;
        current_ = queue_.front();
        current_.time = leftover;
        queue_.pop_front();
        // Must follow the leftover assignment, since startTime reads the current time: a loop of
        // length 1 entered with 2.5 seconds left over puts the next start at 3.
        if (!queue_.empty()) queue_.front().startsAt = startTime(current_, queue_.front());
    }
}

void AnimationTrack::apply(SkeletonPose& pose) const {
    if (!current_.animation) return;
    float duration = current_.animation->duration;
    float t = current_.time;
    // Five seconds into a 2 second loop shows second 1, while a one-shot holds its end. The clock
    // itself is not wrapped, because startTime counts rounds from it.
    if (current_.loop && duration > 0.0f) t = std::fmod(t, duration);
    else t = std::min(t, duration);
    pose.apply(*current_.animation, t);
}

}  // namespace engine
