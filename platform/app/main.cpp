// The tavrolux executable: options, where files are, then the desktop or the headless host.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/host/Device.h"
#include "platform/common/DirectorDriver.h"
#include "platform/common/LogFile.h"
#include "platform/common/Options.h"
#include "platform/headless/HeadlessRunner.h"

#ifdef TAVROLUX_HAVE_GAME
#include "Classes/shell/RendererEntry.h"
#else
#include "platform/app/TestScreen.h"
#endif
#ifdef TAVROLUX_DESKTOP_HOST
#include "platform/desktop/DesktopHost.h"
#endif

// Exit codes: 2 for options that do not parse, 0 after the help text, 1 when no assets are found
// or the build has no window host. Otherwise the code is whatever the chosen host returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    platform::Options options;
    std::string error;
    if (!platform::parseOptions(args, options, error)) {
        std::cerr << "tavrolux: " << error << "\n\n" << platform::usage("tavrolux");
        return 2;
    }
    if (options.help) {
        std::cout << platform::usage("tavrolux");
        return 0;
    }

#ifndef TAVROLUX_INSTALLED_DATA
// Gives the search below an argument to compile with when the build names no installed data
// folder.
#define TAVROLUX_INSTALLED_DATA ""
#endif
    engine::FileUtils& files = engine::FileUtils::shared();
    std::string assets = options.assets;
    // A folder given with --assets wins and is taken as it is; the search runs just when none was
    // given.
    if (assets.empty()) assets = platform::findAssetRoot(platform::executableFolder(), TAVROLUX_INSTALLED_DATA);
    if (assets.empty()) {
        std::cerr << "tavrolux: the game's pictures and sounds are not found beside the program or in "
                  << platform::executableFolder() << "../share/tavrolux/; give them with --assets DIR\n";
        return 1;
    }
    files.setAssetRoot(assets);
    // This must come before the log file is opened, because LogFile is given writablePath() and
    // would otherwise use the default folder.
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);

    // The terminal stays quiet unless asked; the log file always has every line.
    engine::setLogToStderr(options.verbose);
    platform::LogFile logFile(files.writablePath());
    std::string language = platform::deviceLanguageFromEnvironment(options.lang);
    engine::setDeviceLanguage(language);

#ifdef TAVROLUX_HAVE_GAME
    // Game options are set before a host runs, so they are in place when the driver starts the
    // game.
    for (const auto& [name, value] : options.gameOptions) SetGameOption(name, value);
    platform::DirectorDriver driver([](int w, int h) { RendererEntry(w, h); });
#else
    if (!options.gameOptions.empty()) std::cerr << "tavrolux: game options are ignored: the game is not built in\n";
    // Constructing the driver starts nothing: it stores the function, which runs when start is
    // called with the window size. The driver is declared after logFile, so on return it is
    // destroyed first, and the director ends while logFile still exists.
    platform::DirectorDriver driver([](int w, int h) { RunTestScreen(w, h); });
#endif

    if (options.headless) {
        platform::HeadlessSettings settings;
        settings.tracePath = options.trace;
        settings.shotDir = options.shotDir;
        // Scripts must play the same on every machine: the locale does not count here, only --lang.
        settings.language = options.lang.empty() ? "en" : engine::languageOfLocale(options.lang);
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
        return platform::runScriptFile(driver, options.script, settings);
    }
#ifdef TAVROLUX_DESKTOP_HOST
    std::cout << "Tavrolux is open in its window. Saved cars and the log (" << platform::LogFile::kFileName
              << ") are in " << files.writablePath() << std::endl;
    return platform::runDesktop(driver,
                                {options.windowWidth, options.windowHeight, options.fullscreen, options.windowGiven});
#else
    // A build without the desktop host gets here after all the setup above, but only if --headless
    // was not given.
    std::cerr << "tavrolux: built without SDL2; only --headless is available\n";
    return 1;
#endif
}
