// The setup data of a skeletal animation: bones, slots, region attachments of the default skin
// and animations, read from the skeleton JSON format (the subset our character uses).
//
// Skeleton space: points, y up, origin at the skeleton's root. Angles here are degrees
// counter-clockwise, as the file writes them (the node turns them into the engine's clockwise
// world when it draws).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone; -1 for a root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachment;  // empty: nothing shown in the setup pose
};

// A picture fixed to a slot's bone: the atlas region `path`, centred at (x, y) in bone space.
struct RegionAttachment {
    std::string name;
    std::string path;  // region name in the atlas
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;
    Color4F color;
};

// How a keyframe's value moves on to the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier } kind = Kind::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;  // bezier control points, 0..1

    // Share of the way to the next value at share `t` (0..1) of the time between the two keys.
    float apply(float t) const;
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale } kind = Kind::Rotate;
    int bone = 0;
    struct Key {
        float time = 0.0f;
        float x = 0.0f, y = 0.0f;  // rotate: x is the angle
        Curve curve;
    };
    std::vector<Key> keys;
};

struct SlotTimeline {
    enum class Kind { Attachment, Color } kind = Kind::Attachment;
    int slot = 0;
    struct Key {
        float time = 0.0f;
        std::string attachment;  // attachment timelines; empty hides the slot
        Color4F color;           // colour timelines
        Curve curve;
    };
    std::vector<Key> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;  // seconds: the time of the last key
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

struct SkeletonData {
    std::vector<BoneData> bones;  // parents come before their children
    std::vector<SlotData> slots;  // in drawing order
    // Default skin: per slot index, attachment name -> attachment.
    std::vector<std::map<std::string, RegionAttachment, std::less<>>> skin;
    std::vector<AnimationData> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;
    const RegionAttachment* findAttachment(int slot, std::string_view name) const;
};

// Parses skeleton JSON. Lengths and positions are multiplied by `scale`. On a broken file
// returns nothing and sets `error` to one line saying why.
std::optional<SkeletonData> parseSkeletonJson(std::string_view text, float scale, std::string& error);

// "rrggbbaa" (or "rrggbb") hex text as a colour; white for anything else.
Color4F colorFromHex(std::string_view hex);

}  // namespace engine
