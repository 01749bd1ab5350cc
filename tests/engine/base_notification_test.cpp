// The notification centre and the application object hosts drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/NotificationCenter.h"

using namespace engine;

namespace {

// Registers observers on the shared centre and compares the order in which they are called, then
// runs a small application to see when it can be reached and how often it launches. Observers are
// removed at the end of the first test because the centre is shared.
TEST(BaseNotification, ObserversHearTheirNameInOrderUntilRemoved) {
    NotificationCenter& centre = NotificationCenter::shared();
    std::vector<std::string> heard;
    int a = centre.addObserver(kEventComeToForeground, [&] { heard.push_back("a"); });
    int b = centre.addObserver(kEventComeToForeground, [&] { heard.push_back("b"); });
    int other = centre.addObserver("other", [&] { heard.push_back("other"); });
    centre.postNotification(kEventComeToForeground);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));

    // An observer removing a later one during a post: the later one is not called.
    heard.clear();
    // Captures other by reference, so it removes whichever handle the variable holds at the time
    // of the post.
    int remover = centre.addObserver("other", [&] { centre.removeObserver(other); });
    // Removed and added again to place it behind the remover, which then runs first.
    centre.removeObserver(other);
    other = centre.addObserver("other", [&] { heard.push_back("other"); });
    centre.postNotification("other");
    EXPECT_TRUE(heard.empty());

    centre.removeObserver(a);
    centre.removeObserver(b);
    centre.removeObserver(remover);
    centre.postNotification(kEventComeToForeground);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(centre.observerCount(kEventComeToForeground), 0u);
}

TEST(BaseNotification, ApplicationLaunchesOnceAndIsReachable) {
    struct Game : Application {
        int launches = 0, backgrounds = 0;
        // Would return false on a second call, so the second true from run shows that onLaunch was
        // not repeated.
        bool onLaunch() override { return ++launches == 1; }
        void onEnterBackground() override { ++backgrounds; }
    };
    {
        Game game;
        EXPECT_EQ(Application::shared(), &game);
        EXPECT_TRUE(game.run());
        EXPECT_TRUE(game.run());
        EXPECT_EQ(game.launches, 1);
        Application::shared()->onEnterBackground();
        EXPECT_EQ(game.backgrounds, 1);
    }
    // Leaving the block destroys the game, which must clear the shared pointer.
    EXPECT_EQ(Application::shared(), nullptr);
}

}  // namespace
