#include "platform/headless/HeadlessRunner.h"

namespace platform {

// Relative shot names land in --shot-dir.
const char* builtInDemoScript() {
    return R"(# Built-in demo: the first screens, a tap in the middle, the back key.
wait 1
shot demo-1-start.png
tap 512 384
wait 2
shot demo-2-after-tap.png
back
wait 2
shot demo-3-after-back.png
dump demo-scene.json
)";
}

}  // namespace platform
