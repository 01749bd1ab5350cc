// One finger on the screen. Locations are kept twice: in view pixels as the host sent them
// (origin top left, y down) and in logical points (origin lower left, y up) as the director
// converted them.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id);

    int getId() const { return id_; }

    // Logical points.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // View pixels, origin top left.
    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getPreviousLocationInView() const { return previousLocationInView_; }

    // The first position of a finger: previous = current = start.
    void setStart(Vec2 view, Vec2 points);
    // A later position: the current one becomes the previous one.
    void moveTo(Vec2 view, Vec2 points);

protected:
    explicit Touch(int id) : id_(id) {}

private:
    int id_ = 0;
    Vec2 location_, previousLocation_, startLocation_;
    Vec2 locationInView_, previousLocationInView_;
};

// The touches of one event, in the order the host listed them.
using TouchSet = std::vector<Touch*>;

}  // namespace engine
