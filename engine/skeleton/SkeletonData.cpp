/*
 * Turns skeleton JSON into bones, slots, the default skin's region attachments and animations, and
 * provides the lookups and curve evaluation that go with them. parseSkeletonJson runs the Parser
 * sections in a fixed order, since each resolves names into indexes of lists filled earlier. The
 * first section that fails stores a message and ends the parse, so the caller gets complete data
 * or none. Optional fields fall back to defaults instead of failing.
 */
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace engine {

using nlohmann::json;

namespace {

// A value of the wrong type counts as missing; converting it directly would make the JSON library
// throw.
float number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

std::string text(const json& object, const char* key, const std::string& fallback = {}) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

// One coordinate of a cubic Bezier curve whose ends are fixed at 0 and 1, which is why the first
// term is absent and the last has no factor. With s = 0.5, p1 = 0 and p2 = 1 it gives 0.375 +
// 0.125 = 0.5.
float bezierCoordinate(float s, float p1, float p2) {
    float u = 1.0f - s;
    return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

// A key without a usable "curve" keeps the default Curve, and so does one holding a string other
// than "stepped".
Curve readCurve(const json& key) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string()) {
        if (it->get<std::string>() == "stepped") c.kind = Curve::Kind::Stepped;
    } else if (it->is_array() && it->size() >= 4 && (*it)[0].is_number()) {
        c.kind = Curve::Kind::Bezier;
        c.cx1 = (*it)[0].get<float>();
        c.cy1 = (*it)[1].get<float>();
        c.cx2 = (*it)[2].get<float>();
        c.cy2 = (*it)[3].get<float>();
    } else if (it->is_number()) {
        // The newer form spreads the four numbers over "curve", "c2", "c3" and "c4".
        c.kind = Curve::Kind::Bezier;
        c.cx1 = it->get<float>();
        // Missing numbers fall back one by one: "curve": 0.25 with "c3": 0.75 gives the control
        // points (0.25, 0) and (0.75, 1).
        c.cy1 = number(key, "c2", 0.0f);
        c.cx2 = number(key, "c3", 1.0f);
        c.cy2 = number(key, "c4", 1.0f);
    }
    return c;
}

// State of one parse. Lengths, positions and sizes are multiplied by scale as they are read;
// angles and scale factors are not.
struct Parser {
    float scale = 1.0f;
    std::string error;
    SkeletonData data;

    // Returns false so that a section can record its message and give up in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    bool bones(const json& root) {
        auto it = root.find("bones");
        if (it == root.end() || !it->is_array() || it->empty()) return fail("no bones");
        for (const json& b : *it) {
            if (!b.is_object()) return fail("a bone is not an object");
            BoneData bone;
            bone.name = text(b, "name");
            if (bone.name.empty()) return fail("a bone has no name");
            std::string parent = text(b, "parent");
            if (!parent.empty()) {
                // Only bones read so far can be found, so a parent has to be listed before its
                // children. This guarantees that a parent's index is lower than the child's and
                // rules out cycles, so one pass in list order meets parents first.
                bone.parent = data.findBone(parent);
                if (bone.parent < 0) return fail("bone " + bone.name + " names an unknown parent " + parent);
            }
            bone.length = number(b, "length", 0.0f) * scale;
            bone.x = number(b, "x", 0.0f) * scale;
            bone.y = number(b, "y", 0.0f) * scale;
            bone.rotation = number(b, "rotation", 0.0f);
            bone.scaleX = number(b, "scaleX", 1.0f);
            bone.scaleY = number(b, "scaleY", 1.0f);
            data.bones.push_back(std::move(bone));
        }
        return true;
    }

    bool slots(const json& root) {
        auto it = root.find("slots");
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("slots is not a list");
        for (const json& s : *it) {
            if (!s.is_object()) return fail("a slot is not an object");
            SlotData slot;
            slot.name = text(s, "name");
            std::string bone = text(s, "bone");
            slot.bone = data.findBone(bone);
            // One test for two faults: a slot without a name and a bone that was not found.
            if (slot.name.empty() || slot.bone < 0) return fail("slot " + slot.name + " names an unknown bone");
            slot.color = colorFromHex(text(s, "color", "ffffffff"));
            slot.attachment = text(s, "attachment");
            data.slots.push_back(std::move(slot));
        }
        // One attachment map per slot, under the same index; skinAttachments writes into it
        // without a further range check.
        data.skin.resize(data.slots.size());
        return true;
    }

    bool skinAttachments(const json& bySlot) {
        if (!bySlot.is_object()) return fail("a skin is not an object");
        for (auto& [slotName, attachments] : bySlot.items()) {
            int slot = data.findSlot(slotName);
            if (slot < 0) return fail("the skin names an unknown slot " + slotName);
            if (!attachments.is_object()) return fail("attachments of slot " + slotName + " are not an object");
            for (auto& [name, a] : attachments.items()) {
                if (!a.is_object()) continue;
                // Only region attachments are drawn; meshes and other kinds are left out.
                if (text(a, "type", "region") != "region") continue;
                RegionAttachment r;
                // The names fall back in a chain: the path defaults to the name, and the name to
                // the key in the skin. A key "head" with only the path "img/head" gets the name
                // "head" and keeps that path.
                r.name = text(a, "name", name);
                r.path = text(a, "path", r.name);
                r.x = number(a, "x", 0.0f) * scale;
                r.y = number(a, "y", 0.0f) * scale;
                r.rotation = number(a, "rotation", 0.0f);
                r.scaleX = number(a, "scaleX", 1.0f);
                r.scaleY = number(a, "scaleY", 1.0f);
                r.width = number(a, "width", 0.0f) * scale;
                r.height = number(a, "height", 0.0f) * scale;
                r.color = colorFromHex(text(a, "color", "ffffffff"));
                // Filed under the skin's key, not under r.name, which may differ; findAttachment
                // expects the key.
                data.skin[static_cast<size_t>(slot)][name] = std::move(r);
            }
        }
        return true;
    }

    // Accepts two layouts: an object keyed by skin name, or a list of objects with "name" and
    // "attachments". Only the skin called "default" is read; without one the parse succeeds and
    // the attachment maps stay empty.
    bool skins(const json& root) {
        auto it = root.find("skins");
        if (it == root.end()) return true;
        if (it->is_object()) {
            auto def = it->find("default");
            return def == it->end() || skinAttachments(*def);
        }
        if (it->is_array()) {
            for (const json& skin : *it) {
                if (skin.is_object() && text(skin, "name") == "default") {
                    auto a = skin.find("attachments");
                    return a == skin.end() || skinAttachments(*a);
                }
            }
            return true;
        }
        return fail("skins is neither an object nor a list");
    }

    // Adds one BoneTimeline per bone and kind. An unknown bone fails the parse, whereas unknown
    // kinds and keys that are not objects are skipped.
    bool boneTimelines(const json& bones, AnimationData& anim) {
        if (!bones.is_object()) return fail("bone timelines of " + anim.name + " are not an object");
        for (auto& [boneName, timelines] : bones.items()) {
            int bone = data.findBone(boneName);
            if (bone < 0) return fail("animation " + anim.name + " names an unknown bone " + boneName);
            if (!timelines.is_object()) continue;
            for (auto& [kindName, keys] : timelines.items()) {
                BoneTimeline t;
                t.bone = bone;
                if (kindName == "rotate") t.kind = BoneTimeline::Kind::Rotate;
                else if (kindName == "translate") t.kind = BoneTimeline::Kind::Translate;
                else if (kindName == "scale") t.kind = BoneTimeline::Kind::Scale;
                else continue;  // shear and others are not played
                if (!keys.is_array()) return fail("a timeline of " + anim.name + " is not a list");
                // The neutral value for a missing coordinate: 1 for a scale, 0 for a translation.
                // A scale key with only "x": 2 therefore leaves y at 1.
                float fallback = t.kind == BoneTimeline::Kind::Scale ? 1.0f : 0.0f;
                for (const json& k : keys) {
                    if (!k.is_object()) continue;
                    BoneTimeline::Key key;
                    key.time = number(k, "time", 0.0f);
                    if (t.kind == BoneTimeline::Kind::Rotate) {
                        // "angle" wins over "value" when both are present; a key with neither
                        // means 0.
                        key.x = number(k, "angle", number(k, "value", 0.0f));
                    } else {
                        key.x = number(k, "x", fallback);
                        key.y = number(k, "y", fallback);
                        if (t.kind == BoneTimeline::Kind::Translate) {
                            key.x *= scale;
                            key.y *= scale;
                        }
                    }
                    key.curve = readCurve(k);
                    // The duration is the latest key time over all bone and slot timelines: last
                    // keys at 0.8 and 1.2 give 1.2.
                    anim.duration = std::max(anim.duration, key.time);
                    t.keys.push_back(key);
                }
                // Keys end up in ascending time whatever the file's order, and keys with equal
                // times keep the order they were listed in.
                std::stable_sort(t.keys.begin(), t.keys.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; });
                // Timelines without keys are dropped, so a stored one has at least a first key.
                if (!t.keys.empty()) anim.bones.push_back(std::move(t));
            }
        }
        return true;
    }

    // Works like boneTimelines and extends the same duration.
    bool slotTimelines(const json& slots, AnimationData& anim) {
        if (!slots.is_object()) return fail("slot timelines of " + anim.name + " are not an object");
        for (auto& [slotName, timelines] : slots.items()) {
            int slot = data.findSlot(slotName);
            if (slot < 0) return fail("animation " + anim.name + " names an unknown slot " + slotName);
            if (!timelines.is_object()) continue;
            for (auto& [kindName, keys] : timelines.items()) {
                SlotTimeline t;
                t.slot = slot;
                if (kindName == "attachment") t.kind = SlotTimeline::Kind::Attachment;
                else if (kindName == "color" || kindName == "rgba") t.kind = SlotTimeline::Kind::Color;
                else continue;
                if (!keys.is_array()) return fail("a timeline of " + anim.name + " is not a list");
                for (const json& k : keys) {
                    if (!k.is_object()) continue;
                    SlotTimeline::Key key;
                    key.time = number(k, "time", 0.0f);
                    // Both fields are filled for either kind of timeline; t.kind tells which one
                    // carries meaning. A missing or null name gives an empty attachment name.
                    key.attachment = text(k, "name");
                    // Tries "color", then "rgba", then opaque white.
                    key.color = colorFromHex(text(k, "color", text(k, "rgba", "ffffffff")));
                    key.curve = readCurve(k);
                    anim.duration = std::max(anim.duration, key.time);
                    t.keys.push_back(std::move(key));
                }
                std::stable_sort(t.keys.begin(), t.keys.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; });
                if (!t.keys.empty()) anim.slots.push_back(std::move(t));
            }
        }
        return true;
    }

    bool animations(const json& root) {
        auto it = root.find("animations");
        if (it == root.end()) return true;
        if (!it->is_object()) return fail("animations is not an object");
        // The JSON library iterates objects in key order, so animations are stored sorted by name,
        // not in file order.
        for (auto& [name, a] : it->items()) {
            AnimationData anim;
            anim.name = name;
            if (!a.is_object()) return fail("animation " + name + " is not an object");
            if (auto b = a.find("bones"); b != a.end() && !boneTimelines(*b, anim)) return false;
            if (auto s = a.find("slots"); s != a.end() && !slotTimelines(*s, anim)) return false;
            data.animations.push_back(std::move(anim));
        }
        return true;
    }
};

}  // namespace

// Maps linear progress t between two keys to eased progress. Input outside 0..1 is clamped, but a
// Bezier result can leave that range when its y controls do.
float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear: return t;
        // Holds the earlier key's value until the next key is reached.
        case Kind::Stepped: return t >= 1.0f ? 1.0f : 0.0f;
        case Kind::Bezier: break;
    }
    // x(s) grows monotonically for control x in 0..1: find s with x(s) = t by bisection.
    float lo = 0.0f, hi = 1.0f;
    // Each round halves the interval, so 24 rounds bring it down to about 0.00000006, near the
    // precision of a float. Example: with control x 0 and 1, t = 0.5 leads to s = 0.5; if both
    // control y are 1, the result is 0.375 + 0.375 + 0.125 = 0.875.
    for (int i = 0; i < 24; ++i) {
        float mid = 0.5f * (lo + hi);
        if (bezierCoordinate(mid, cx1, cx2) < t) lo = mid;
        else hi = mid;
    }
    return bezierCoordinate(0.5f * (lo + hi), cy1, cy2);
}

// Returns the first match, or -1, which the parser takes as an unknown name.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the animations vector and is valid only while that is neither changed
// nor destroyed.
const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const RegionAttachment* SkeletonData::findAttachment(int slot, std::string_view name) const {
    // Covers -1 as well, so a failed findSlot result can be passed straight in.
    if (slot < 0 || static_cast<size_t>(slot) >= skin.size()) return nullptr;
    auto it = skin[static_cast<size_t>(slot)].find(name);
    return it == skin[static_cast<size_t>(slot)].end() ? nullptr : &it->second;
}

std::optional<SkeletonData> parseSkeletonJson(std::string_view textIn, float scale, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next.
    json root = json::parse(textIn.begin(), textIn.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Parser p;
    p.scale = scale;
    // Evaluated left to right and stopped at the first failure. The order matters: slots need the
    // bones, skins need the slots, and animations need both.
    if (!p.bones(root) || !p.slots(root) || !p.skins(root) || !p.animations(root)) {
        error = p.error;
        return std::nullopt;
    }
    // The move is needed because data is a member of p; a plain return would copy the whole
    // skeleton.
    return std::move(p.data);
}

// Reads "rrggbb" or "rrggbbaa" into channels from 0 to 1. Six digits leave alpha at 1: "ff8000"
// becomes 1, 128/255 (about 0.502), 0, 1. Any other length or an unreadable pair gives a default
// Color4F.
Color4F colorFromHex(std::string_view hex) {
    if (hex.size() != 8 && hex.size() != 6) return {};
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        // strtol needs a terminated string, which a string_view does not promise, so each pair is
        // copied.
        char pair[3] = {hex[2 * i], hex[2 * i + 1], 0};
        char* end = nullptr;
        long v = std::strtol(pair, &end, 16);
        // Both characters must be consumed; "1g" stops after one and is rejected.
        if (end != pair + 2) return {};
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
