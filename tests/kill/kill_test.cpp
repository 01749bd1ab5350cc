// The game killed (SIGKILL) in the middle of saving a car, then started again on the same data
// folder: every listed car must be whole (its document parses, its pictures decode, the order
// is one the save could have left) and wholly the old car or wholly the new one, and no car
// that was completely saved may be gone.
//
// The real executable runs headless: it paints a car, confirms it and enters the first level.
// A preloaded library counts its file operations on the data folder and kills it right before
// a chosen one, or after a random delay once the level start has begun. Two folders: three
// saved cars (the new car takes a free slot) and twenty (it replaces the oldest), and a saved
// car opened from the gallery and saved again in place.
//
// By default a short sample runs (every rename of the save, a few random moments of the level
// start). TAVROLUX_KILL_TEST=full kills before every file operation and at 150 random moments
// of each level start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/storage/CarSlots.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "game/saved_cars_on_disk.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace savedcars;

// GO, YES and the first level, after some paint.
#define TAVROLUX_CONFIRM_AND_DRIVE \
    "wait 0.5\n"                  \
    "tap 60 120\n"                \
    "wait 0.5\n"                  \
    "tap 312 384\n"               \
    "wait 2\n"                    \
    "expect-scene Level_2\n"
// A new car: paint across it, then confirm and drive.
constexpr const char* kSaveScript =
    "wait 1.2\n"
    "drag 300 420 700 420 0.4\n"
    "drag 300 360 700 470 0.4\n" TAVROLUX_CONFIRM_AND_DRIVE;
// The gallery from the main screen, the middle car of the page opened (the second newest),
// painted on and given a second sticker (so its new document tells from the old one), then
// confirmed and driven.
constexpr const char* kReopenScript =
    "wait 3\n"
    "tap 939 579\n"
    "wait 1.5\n"
    "expect-scene SaveCar_Screen\n"
    "tap 512 548\n"
    "wait 1.5\n"
    "expect-scene Phase_1\n"
    "drag 300 420 700 420 0.4\n"
    "tap 651 720\n"
    "wait 1.2\n"
    "down 0 955 270\n"
    "frames 1\n"
    "move 0 850 270\n"
    "frames 1\n"
    "move 0 600 400\n"
    "wait 0.3\n"
    "up 0 600 400\n" TAVROLUX_CONFIRM_AND_DRIVE;
#undef TAVROLUX_CONFIRM_AND_DRIVE
// A start of the game up to the main screen, which looks at the saved cars.
constexpr const char* kRestartScript = "wait 1.4\nexpect-scene Main_Screen\n";

struct Scenario {
    std::string name;
    std::vector<int> order;  // the saved cars before the save, oldest first
    int newSlot;             // the slot the new car takes, or the reopened car's
    bool reopened = false;   // a saved car opened from the gallery and saved again in place
    const char* script() const { return reopened ? "reopen.script" : "save.script"; }
};

struct Operation {
    long number;
    std::string what;
    long long nanoseconds;
    std::string file;
};

struct Kill {
    const Scenario* scenario;
    long beforeOperation = 0;  // killed right before this file operation
    long timerAt = 0;          // or this long after that operation (a moment of the level start)
    long long timerNs = 0;
    std::string describe() const {
        std::ostringstream out;
        out << scenario->name << ", ";
        if (beforeOperation > 0) {
            out << "before file operation " << beforeOperation;
        } else {
            out << timerNs / 1000 << " us after operation " << timerAt;
        }
        return out.str();
    }
};

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("tavrolux-kill-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        write(work / "save.script", kSaveScript);
        write(work / "reopen.script", kReopenScript);
        write(work / "restart.script", kRestartScript);
    }
    void TearDown() override {
        if (!HasFailure() && !std::getenv("TAVROLUX_KILL_KEEP")) fs::remove_all(work);
    }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // A data folder holding the scenario's cars, each marked with its slot number.
    fs::path prepare(const Scenario& s) {
        fs::path folder = work / ("template-" + s.name);
        fs::create_directories(folder);
        std::string dir = folder.string() + "/";
        engine::KeyValueStore store(dir + engine::KeyValueStore::kFileName);
        store.setBool("First_Time_Car_Launch", true);
        for (int k = 0; k < kSlotCount; ++k) store.setBool(Slot_Key(k), false);
        for (int i = 0; i < kSlotCount; ++i) {
            int slot = i < static_cast<int>(s.order.size()) ? s.order[static_cast<size_t>(i)] : -1;
            store.setInt(Stack_Key(i), slot);
            if (slot >= 0) {
                store.setBool(Slot_Key(slot), true);
                WriteMarkedCar(dir, slot, slot);
            }
        }
        EXPECT_TRUE(store.flush());
        return folder;
    }

    // Runs the game on `folder`; the wait status.
    static int runGame(const fs::path& folder, const fs::path& script, const std::vector<std::string>& extraEnv,
                       const fs::path& output, bool design) {
        std::vector<std::string> args = {TAVROLUX_GAME_EXE, "--headless", "--script", script.string(),
                                         "--data-dir", folder.string(), "--assets", TAVROLUX_ASSET_ROOT};
        if (design) {
            args.push_back("--pattern");
            args.push_back("0");
        }
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string variable = *e;
            if (variable.rfind("TAVROLUX_KILL", 0) == 0 || variable.rfind("LD_PRELOAD=", 0) == 0) continue;
            if (variable.rfind("ASAN_OPTIONS=", 0) == 0 && !extraEnv.empty()) continue;  // shimEnv has its own
            env.push_back(variable);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

    static std::vector<std::string> shimEnv(const fs::path& folder) {
        // A game built with AddressSanitizer wants its runtime first; the library goes first.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                                  "verify_asan_link_order=0";
        return {std::string("LD_PRELOAD=") + TAVROLUX_KILL_SHIM, "TAVROLUX_KILL_DIR=" + folder.string(), asanOptions};
    }

    // The save run to its end, counting: every file operation on the data folder. The folder
    // is left for check().
    std::vector<Operation> countOperations(const Scenario& s, const fs::path& templ, bool& ran) {
        fs::path folder = work / ("count-" + s.name);
        fs::copy(templ, folder, fs::copy_options::recursive);
        fs::path log = work / ("count-" + s.name + ".ops");
        std::vector<std::string> env = shimEnv(folder);
        env.push_back("TAVROLUX_KILL_LOG=" + log.string());
        int status = runGame(folder, work / s.script(), env, work / ("count-" + s.name + ".log"), !s.reopened);
        ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::vector<Operation> ops;
        std::ifstream in(log);
        Operation op;
        while (in >> op.number >> op.what >> op.nanoseconds && std::getline(in, op.file)) {
            op.file.erase(0, op.file.find_first_not_of(' '));
            ops.push_back(op);
        }
        return ops;
    }

    // What the folder holds after the game has started again on it; empty when all is well.
    static std::string check(const Scenario& s, const fs::path& folder, bool completed) {
        std::string dir = folder.string() + "/";
        std::ostringstream problems;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (engine::FileUtils::isTemporaryFileName(name)) problems << "temporary file " << name << " left; ";
            if (name.find(".corrupt") != std::string::npos) problems << "the store was unreadable; ";
        }
        engine::KeyValueStore store(dir + engine::KeyValueStore::kFileName);
        std::vector<int> order;
        for (int i = 0; i < kSlotCount; ++i) {
            int slot = store.getInt(Stack_Key(i), -1);
            if (slot < 0) break;
            order.push_back(slot);
        }
        if (s.reopened) return problems.str() + checkReopened(s, store, dir, order, completed);
        std::vector<int> withoutNew = s.order;
        withoutNew.erase(std::remove(withoutNew.begin(), withoutNew.end(), s.newSlot), withoutNew.end());
        std::vector<int> withNew = withoutNew;
        withNew.push_back(s.newSlot);
        bool newListed = order == withNew;
        if (completed ? !newListed : (order != s.order && order != withoutNew && !newListed)) {
            problems << "order";
            for (int slot : order) problems << " " << slot;
            problems << " is none the save could leave; ";
        }
        for (int slot : order) {
            SlotFiles files = ReadSlot(dir, slot);
            int expected = slot == s.newSlot && newListed ? kGameCar : slot;
            if (!files.oneCar() || *files.document != expected) {
                problems << "listed slot " << slot << " holds " << files.document.value_or(-9) << "/"
                         << files.carPicture.value_or(-9) << "/" << files.album.value_or(-9) << " (document/car/album), not car "
                         << expected << "; ";
            }
            if (!store.getBool(Slot_Key(slot))) problems << "listed slot " << slot << " is not in use; ";
        }
        return problems.str();
    }

    // A reopened car keeps its place; its document and car picture are both the old ones or
    // both the new ones (its album picture is only made again at the level start, so it may
    // still be the old one); every other car is untouched.
    static std::string checkReopened(const Scenario& s, engine::KeyValueStore& store, const std::string& dir,
                                     const std::vector<int>& order, bool completed) {
        std::ostringstream problems;
        if (order != s.order) problems << "the order changed; ";
        for (int slot : order) {
            SlotFiles files = ReadSlot(dir, slot);
            bool good = slot != s.newSlot ? files.oneCar() && *files.document == slot
                                          : files.whole() && *files.document == *files.carPicture &&
                                                (!completed || (files.oneCar() && *files.document == kGameCar));
            if (!good) {
                problems << "listed slot " << slot << " holds " << files.document.value_or(-9) << "/"
                         << files.carPicture.value_or(-9) << "/" << files.album.value_or(-9) << " (document/car/album); ";
            }
            if (!store.getBool(Slot_Key(slot))) problems << "listed slot " << slot << " is not in use; ";
        }
        return problems.str();
    }

    // Runs the kills on all cores: each on a fresh copy of its template, then the restart,
    // then the check.
    void runKills(const std::vector<Kill>& kills, const std::vector<fs::path>& templates,
                  const std::vector<Scenario>& scenarios) {
        std::atomic<size_t> next{0};
        std::atomic<int> killed{0}, whole{0};
        std::mutex lock, checking;
        double checkTime = 0;
        std::vector<std::string> failures;
        auto worker = [&] {
            for (size_t i = next++; i < kills.size(); i = next++) {
                const Kill& kill = kills[i];
                size_t which = static_cast<size_t>(kill.scenario - scenarios.data());
                fs::path folder = work / ("run-" + std::to_string(i));
                fs::copy(templates[which], folder, fs::copy_options::recursive);
                std::vector<std::string> env = shimEnv(folder);
                if (kill.beforeOperation > 0) {
                    env.push_back("TAVROLUX_KILL_AT=" + std::to_string(kill.beforeOperation));
                } else {
                    env.push_back("TAVROLUX_KILL_TIMER_AT=" + std::to_string(kill.timerAt));
                    env.push_back("TAVROLUX_KILL_TIMER_NS=" + std::to_string(kill.timerNs));
                }
                fs::path log = work / ("run-" + std::to_string(i) + ".log");
                int status = runGame(folder, work / kill.scenario->script(), env, log, !kill.scenario->reopened);
                bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                std::string problem;
                if (!wasKilled && !finished) problem = "the save run ended with status " + std::to_string(status);
                int restart = runGame(folder, work / "restart.script", {}, work / ("run-" + std::to_string(i) + ".restart.log"), false);
                if (problem.empty() && !(WIFEXITED(restart) && WEXITSTATUS(restart) == 0))
                    problem = "the game did not start again on the folder (status " + std::to_string(restart) + ")";
                if (problem.empty()) {
                    // The engine's objects are not shared between threads: one check at a time.
                    std::lock_guard<std::mutex> guard(checking);
                    auto t0 = std::chrono::steady_clock::now();
                    problem = check(*kill.scenario, folder, finished);
                    checkTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                    engine::ReleasePool::shared().drain();
                }
                if (wasKilled) ++killed;
                if (problem.empty()) {
                    ++whole;
                    fs::remove_all(folder);
                    fs::remove(log);
                    fs::remove(work / ("run-" + std::to_string(i) + ".restart.log"));
                } else {
                    std::lock_guard<std::mutex> guard(lock);
                    failures.push_back(kill.describe() + ": " + problem + " (folder " + folder.string() + ")");
                }
            }
        };
        unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < std::min<unsigned>(cores, 16); ++t) threads.emplace_back(worker);
        for (auto& t : threads) t.join();

        std::cout << "kill test: " << kills.size() << " runs, " << killed << " killed, " << whole
                  << " left every listed car whole (checks " << checkTime << " s)\n";
        for (const std::string& failure : failures) ADD_FAILURE() << failure;
    }

    fs::path work;
};

TEST_F(KillTest, ACarSaveKilledAnywhereLeavesEveryListedCarWholeAndNoSavedCarGone) {
    const char* mode = std::getenv("TAVROLUX_KILL_TEST");
    bool full = mode != nullptr && std::string(mode) == "full";

    std::vector<int> twenty;
    for (int i = 0; i < kSlotCount; ++i) twenty.push_back((i + 6) % kSlotCount);  // slot 6 is the oldest
    const std::vector<Scenario> scenarios = {
        {"three-cars", {0, 1, 2}, 3}, {"twenty-cars", twenty, 6}, {"reopened-car", {0, 1, 2}, 1, true}};

    std::vector<fs::path> templates;
    for (const Scenario& s : scenarios) templates.push_back(prepare(s));
    // Both saves run to their end at once, counting their file operations.
    std::vector<std::vector<Operation>> counted(scenarios.size());
    std::vector<char> ran(scenarios.size());
    {
        std::vector<std::thread> counting;
        for (size_t i = 0; i < scenarios.size(); ++i) {
            counting.emplace_back([&, i] {
                bool ok = false;
                counted[i] = countOperations(scenarios[i], templates[i], ok);
                ran[i] = ok;
            });
        }
        for (auto& t : counting) t.join();
    }

    std::vector<Kill> kills;
    std::mt19937 random(full ? std::random_device{}() : 11);
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const Scenario& s = scenarios[i];
        const std::vector<Operation>& ops = counted[i];
        ASSERT_TRUE(ran[i]) << s.name << ": the save run failed; see " << work;
        ASSERT_EQ(check(s, work / ("count-" + s.name), true), "") << s.name << ", a save that was not killed";
        ASSERT_GT(ops.size(), 10u) << s.name;
        long last = ops.back().number;

        // Before every operation (and after the last). The sample takes the moments before each
        // rename: what other files show only changes there (a temporary file is hidden and
        // removed at the next start), so these and the end are every state the folder passes.
        for (const Operation& op : ops) {
            if (full || op.what == "rename") kills.push_back({&s, op.number});
        }
        kills.push_back({&s, last + 1});

        // The level start: from the moment the car document is in place to the end of the
        // last write, with room after it.
        std::string document = DocumentName(s.newSlot);
        auto start = std::find_if(ops.begin(), ops.end(), [&](const Operation& op) {
            return op.what == "rename" && op.file.size() >= document.size() &&
                   op.file.compare(op.file.size() - document.size(), document.size(), document) == 0;
        });
        ASSERT_NE(start, ops.end()) << s.name << ": the document was never put in place";
        long long span = (ops.back().nanoseconds - start->nanoseconds) * 3 / 2 + 1000000;
        std::uniform_int_distribution<long long> delay(1, span);
        for (int n = 0; n < (full ? 150 : 2); ++n) kills.push_back({&s, 0, start->number, delay(random)});
    }
    runKills(kills, templates, scenarios);
}

}  // namespace
