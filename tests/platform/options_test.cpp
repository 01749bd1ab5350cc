// Command-line options and the device language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_support.h"
#include "engine/host/Device.h"
#include "platform/common/Options.h"

using namespace platform;

using testsupport::EnvOverride;

// Checks how an argument list becomes an Options value and how the environment settles the device
// language. parseOptions takes the whole list with the program name first, fills the options and
// returns true, or returns false and leaves a reason in the error string. A language given on the
// command line goes ahead of the locale variables, which deviceLanguageFromEnvironment tries in a
// fixed order before it falls back to English.
TEST(Options, EveryOptionIsRead) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"tavrolux", "--headless", "--script", "s.script", "--trace", "t.jsonl", "--data-dir",
                              "/tmp/d", "--assets", "/tmp/a", "--lang", "fr", "--window", "1920x1080", "--fullscreen",
                              "--shot-dir", "out", "--pattern", "7"},
                             o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.script, "s.script");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "/tmp/a");
    EXPECT_EQ(o.lang, "fr");
    EXPECT_EQ(o.shotDir, "out");
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 1080);
    // An option meant for the game is passed on as a name without its dashes and a value kept as
    // text. This is no catch-all: an unknown name such as --bogus is refused.
    ASSERT_EQ(o.gameOptions.size(), 1u);
    EXPECT_EQ(o.gameOptions[0], (std::pair<std::string, std::string>{"pattern", "7"}));

    Options defaults;
    ASSERT_TRUE(parseOptions({"tavrolux"}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.windowWidth, 1024);
    EXPECT_EQ(defaults.windowHeight, 768);
    Options help;
    ASSERT_TRUE(parseOptions({"tavrolux", "--help"}, help, error));
    EXPECT_TRUE(help.help);
    EXPECT_NE(usage("tavrolux").find("--shot-dir"), std::string::npos);
}

TEST(Options, BadOptionsAreRefusedWithAReason) {
    struct Case { std::vector<std::string> args; const char* says; };
    // A size needs two numbers above zero, so "0x768" is refused although its shape is right. Only
    // a fragment of each message is compared, which leaves the rest of the wording free to change.
    const std::vector<Case> cases = {
        {{"tavrolux", "--bogus"}, "unknown option"},
        {{"tavrolux", "--script"}, "needs a value"},
        {{"tavrolux", "--window", "1024"}, "WIDTHxHEIGHT"},
        {{"tavrolux", "--window", "0x768"}, "WIDTHxHEIGHT"},
        {{"tavrolux", "--window", "axb"}, "WIDTHxHEIGHT"},
        {{"tavrolux", "--lang", "english"}, "two-letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, o, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Options, DeviceLanguageComesFromTheFirstLocaleVariableSet) {
    struct Case { const char* lcAll; const char* lcMessages; const char* lang; const char* given; const char* expected; };
    // The order is LC_ALL, LC_MESSAGES, LANG, and the value is cut to its language part:
    // "fr_FR.UTF-8" gives "fr". With LC_ALL set to "C" the search stops there, so the French LANG
    // is not consulted and the answer is "en".
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "", "fr"},
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "", "de"},
        {"ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "", "ja"},
        {"", "", "pt_BR", "", "pt"},       // empty values do not count
        {"C", nullptr, "fr_FR", "", "en"},  // the first one set decides, and C is no language
        {nullptr, nullptr, "C.UTF-8", "", "en"},
        {nullptr, nullptr, nullptr, "", "en"},
        {"ja_JP", nullptr, nullptr, "HI", "hi"},  // --lang wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        // All three variables are overridden for every case, so the locale of the machine running
        // the test has no say.
        EnvOverride a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(deviceLanguageFromEnvironment(c.given), c.expected);
    }
    // The setter does the same reduction itself, so callers may pass a full locale name.
    engine::setDeviceLanguage("POSIX");
    EXPECT_EQ(engine::deviceLanguage(), "en");
    engine::setDeviceLanguage("ko_KR");
    EXPECT_EQ(engine::deviceLanguage(), "ko");
    // The language is shared by the whole process, so it is set back for the tests that follow.
    engine::setDeviceLanguage("en");
}
