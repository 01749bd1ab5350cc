// When the desktop hides the pointer: in full screen, once it has rested for kHideAfter
// seconds; any motion brings it back. A window never hides it.
#pragma once

namespace platform {

class PointerRest {
public:
    static constexpr double kHideAfter = 3.0;  // seconds

    void moved(double now) { lastMotion_ = now; }
    // Whether the pointer should show at `now` (seconds, the same clock as moved()).
    bool shows(double now, bool fullScreen) const { return !fullScreen || now - lastMotion_ < kHideAfter; }

private:
    double lastMotion_ = 0.0;
};

}  // namespace platform
