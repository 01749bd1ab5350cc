// The vertical motion of a scroll view's content, without nodes or touches: finger drag with
// rubber-band resistance past the ends, deceleration after a flick, and a spring back into range.
//
// `offset` is the content's y in view space (points): the content's bottom edge sits `offset`
// above the view's bottom edge. In range means minOffset() <= offset <= 0, where minOffset() is
// viewHeight - contentHeight (0 when the content is shorter than the view). Offset 0 shows the
// content's lowest part, where the content starts.
#pragma once

namespace engine {

class ScrollMotion {
public:
    void setSizes(float viewHeight, float contentHeight);
    float viewHeight() const { return viewHeight_; }
    float contentHeight() const { return contentHeight_; }

    float offset() const { return offset_; }
    // Moves the content at once (clamped to the range) and stops any motion.
    void setOffset(float offset);
    float minOffset() const;
    float maxOffset() const { return 0.0f; }
    bool inRange() const { return offset_ >= minOffset() && offset_ <= maxOffset(); }

    // Finger down: motion stops, the content follows the finger from here.
    void beginDrag();
    // The finger moved `dy` points (up positive) over `dt` seconds.
    void dragBy(float dy, float dt);
    // Finger up: the last finger speed carries on as a flick.
    void endDrag();
    bool dragging() const { return dragging_; }
    // Drops any glide (and a drag in progress); past an end the content still springs back.
    void stop() {
        dragging_ = false;
        velocity_ = 0.0f;
    }

    // Advances deceleration and spring-back by `dt` seconds.
    void update(float dt);
    // Neither dragged, nor moving, nor out of range.
    bool resting() const { return !dragging_ && velocity_ == 0.0f && inRange(); }
    float velocity() const { return velocity_; }  // points / s

    // Past an end the finger moves the content by this share of its own move.
    static constexpr float kRubberBand = 0.5f;
    // Speed kept after each 1/60 s of free motion.
    static constexpr float kDecelerationPerFrame = 0.95f;
    // Below this speed (points / s) free motion stops.
    static constexpr float kStopSpeed = 6.0f;
    // Share of the distance back into range covered in each 1/60 s of spring-back.
    static constexpr float kSpringPerFrame = 0.2f;
    // The furthest the content may go past an end, as a share of the view height.
    static constexpr float kMaxOvershoot = 0.4f;

private:
    float clampOvershoot(float offset) const;

    float viewHeight_ = 0.0f;
    float contentHeight_ = 0.0f;
    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    bool dragging_ = false;
};

}  // namespace engine
