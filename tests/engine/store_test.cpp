// The key-value store: defaults, persistence across a process restart, recovery from a torn or
// corrupt file, and the events the headless trace shows.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data_support.h"

using namespace engine;

namespace {

// Each test works on one store file in a temporary folder of its own. The tests write through one
// KeyValueStore and read back through another on the same path, so a value can come only from the
// file, or they put damaged bytes there with writeRaw() and watch how the next store copes. Where
// a process has to die or run under a limit, the work happens in a forked child and the parent
// judges it by its exit status and by the files it leaves.
class Store : public ::testing::Test {
protected:

    // A file that cannot be opened reads as an empty string, so whether a file exists is asked of
    // the filesystem instead.
    std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Any earlier content is replaced.
    void writeRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Runs `body` in a child process that ends without running any destructor, as a killed
    // app would.
    template <class F>
    void inChildProcess(F body) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The parent sees only the exit status: a crash or a signal in `body` fails here, but a
        // failed EXPECT inside the child would not, because it is recorded in the child's copy of
        // memory. Checks therefore belong in the parent, after this call.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // The order of these members matters: `folder` refers into `temp` and `path` is built from it,
    // so `temp` must be constructed first.
    testsupport::TempFolder temp{"store_test"};
    const std::filesystem::path& folder = temp.path;
    std::string path = temp / "store.plist";
};

using testsupport::LogCapture;

}  // namespace

TEST_F(Store, UnwrittenKeysReadTheirDefaults) {
    KeyValueStore store(path);
    EXPECT_FALSE(store.getBool("First_Time_Car_Launch"));
    EXPECT_EQ(store.getInt("MyMultiLanguageID"), 0);
    EXPECT_EQ(store.getString("Delete1"), "");
    // A negative default comes back as given, so a caller can use -1 to tell an unwritten key from
    // a stored 0.
    EXPECT_EQ(store.getInt("Saved_Car_Stack_3", -1), -1);
    EXPECT_TRUE(store.getBool("x", true));
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading must not create the file";
}

TEST_F(Store, FlushedValuesSurviveAProcessRestartUnflushedOnesDoNot) {
    inChildProcess([&] {
        KeyValueStore store(path);
        store.setBool("First_Time_Car_Launch", true);
        store.setInt("Saved_Car_Stack_0", 7);
        store.setInt("Saved_Car_Stack_1", -1);
        store.setString("Delete2", "Dorsk_Car_3.xml");
        // The file is XML text, so this value tries the characters that need escaping there, along
        // with a line break and leading spaces that must not be trimmed.
        store.setString("odd", "a<b & \"c\"\n  d");
        store.flush();
        store.setInt("late", 5);  // never flushed
    });
    // The child's memory is gone and was never shared with the parent, so this store knows only
    // what flush() put in the file.
    KeyValueStore store(path);
    EXPECT_TRUE(store.getBool("First_Time_Car_Launch"));
    EXPECT_EQ(store.getInt("Saved_Car_Stack_0"), 7);
    EXPECT_EQ(store.getInt("Saved_Car_Stack_1"), -1);
    EXPECT_EQ(store.getString("Delete2"), "Dorsk_Car_3.xml");
    EXPECT_EQ(store.getString("odd"), "a<b & \"c\"\n  d");
    // contains() is asked because getInt() would return its default and could not show whether the
    // key is stored.
    EXPECT_FALSE(store.contains("late"));
}

TEST_F(Store, OverwritingKeepsOneEntryAndTheLastValue) {
    {
        KeyValueStore store(path);
        store.setInt("MyMultiLanguageID", 1);
        store.setInt("MyMultiLanguageID", 2);
        store.setBool("isAdColonyAdAvailable", true);
        store.flush();
        store.setBool("isAdColonyAdAvailable", false);
        store.flush();
    }
    KeyValueStore again(path);
    EXPECT_EQ(again.getInt("MyMultiLanguageID"), 2);
    EXPECT_FALSE(again.getBool("isAdColonyAdAvailable"));
    std::string text = read(path);
    // The first and last occurrence are at the same position only if the key appears once. Reading
    // 2 above has already shown that it is there at all.
    EXPECT_EQ(text.find("MyMultiLanguageID"), text.rfind("MyMultiLanguageID"));
}

TEST_F(Store, TornOrCorruptFileIsKeptAsideAndDefaultsAreUsed) {
    {
        KeyValueStore store(path);
        store.setBool("First_Time_Car_Launch", true);
        store.setInt("Saved_Car_Stack_0", 4);
        store.flush();
    }
    const std::string whole = read(path);
    struct Case { const char* what; std::string bytes; };
    // The garbage case gives its length, 10, because the bytes begin with a zero that would
    // otherwise end the string at once.
    const Case cases[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"not a dictionary", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name has to be free in each round, since a bad file that finds it taken is put under
        // another name and the check of the kept bytes would read the wrong file.
        std::filesystem::remove(path + ".corrupt");
        writeRaw(c.bytes);
        // The capture starts before the store is built, so it sees the message about the bad file,
        // and being new in each round it counts that round's lines only.
        LogCapture capture;
        KeyValueStore store(path);
        EXPECT_FALSE(store.getBool("First_Time_Car_Launch"));
        EXPECT_EQ(store.getInt("Saved_Car_Stack_0", -1), -1);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(".corrupt"), std::string::npos) << capture.lines[0];
        EXPECT_EQ(read(path + ".corrupt"), c.bytes) << "the bad file must be kept byte for byte";
        // The bad file is moved, not copied: its old name is free until the next flush.
        EXPECT_FALSE(std::filesystem::exists(path));

        // The store goes on working and writes a good file again.
        store.setInt("Saved_Car_Stack_0", 9);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(path).getInt("Saved_Car_Stack_0"), 9);
    }
}

TEST_F(Store, AnUnreadableFileIsNoticedOnceAMissingOneNever) {
    KeyValueStore fresh(path);
    EXPECT_FALSE(fresh.takeUnreadableFileNotice()) << "a fresh install has nothing to rebuild";
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"torn", [&] { writeRaw("torn <plist"); }},
        {"a folder", [&] { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all, because the last round may have left a folder under either name, and
        // create_directory needs the path to be free.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".corrupt");
        c.damage();
        KeyValueStore damaged(path);
        // Taking the notice also clears it: the first call answers true and the second false, so a
        // caller that rebuilds its data on true does so once per damaged file.
        EXPECT_TRUE(damaged.takeUnreadableFileNotice());
        EXPECT_FALSE(damaged.takeUnreadableFileNotice());
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt")) << "kept aside";
        damaged.setInt("a", 1);
        ASSERT_TRUE(damaged.flush());
        // Setting the same path again makes the store read its file anew. The file is good by now,
        // so no notice is raised, and the value 1 comes back from it.
        damaged.setFilePath(path);
        EXPECT_FALSE(damaged.takeUnreadableFileNotice()) << "read from its file again";
        EXPECT_EQ(damaged.getInt("a"), 1);
    }
}

TEST_F(Store, ASecondCorruptFileDoesNotReplaceTheFirst) {
    writeRaw("first bad");
    // Opening the store and reading a key moves the bad file aside, which frees `path` for the
    // next one. The second bad file finds ".corrupt" taken and goes to ".2.corrupt".
    KeyValueStore(path).getBool("a");
    writeRaw("second bad");
    KeyValueStore(path).getBool("a");
    EXPECT_EQ(read(path + ".corrupt"), "first bad");
    EXPECT_EQ(read(path + ".2.corrupt"), "second bad");
}

TEST_F(Store, FlushOnAFullDiskKeepsTheOldFileAndTheValuesInMemory) {
    {
        KeyValueStore store(path);
        store.setString("Delete1", "old");
        ASSERT_TRUE(store.flush());
    }
    const std::string before = read(path);
    // A file size limit makes every write past 64 bytes fail as a full disk would.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The limit and the ignored signal stay in the child, so the parent can still write normally.
    // SIGXFSZ must be ignored because it would otherwise kill the process at the first oversized
    // write instead of letting the write fail.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        KeyValueStore store(path);
        store.setString("Delete1", std::string(1000, 'n'));
        // The child reports through its exit code, one bit per check: 1 if flush() claimed
        // success, 2 if the value was lost from memory, 3 for both, 0 if all is well.
        int code = 0;
        if (store.flush()) code |= 1;
        if (store.getString("Delete1") != std::string(1000, 'n')) code |= 2;
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "flush must report the failed write";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the value must stay in memory";
    EXPECT_EQ(read(path), before);
    // The distance from the first entry to the end is the number of entries in the folder, and the
    // old store file is the one that should be there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file may be left behind";
}

TEST_F(Store, ListenersSeeEverySetAndFlush) {
    KeyValueStore store(path);
    std::vector<StoreEvent> events;
    int handle = store.addListener([&](const StoreEvent& e) { events.push_back(e); });
    store.setBool("isAdColonyAdAvailable", true);
    store.setInt("Saved_Car_Stack_2", -1);
    store.setString("Delete1", "Dorsk_Car_Photo_Album_2.png");
    store.flush();
    // The set of "unheard" comes after the removal, so exactly four events remain: three sets and
    // one flush.
    store.removeListener(handle);
    store.setInt("unheard", 1);

    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].op, "set");
    EXPECT_EQ(events[0].key, "isAdColonyAdAvailable");
    EXPECT_EQ(events[0].value, Value(true));
    EXPECT_EQ(events[1].value, Value(-1));
    EXPECT_EQ(events[2].value, Value("Dorsk_Car_Photo_Album_2.png"));
    EXPECT_EQ(events[3].op, "flush");
    EXPECT_TRUE(events[3].key.empty());
}

TEST_F(Store, SharedStoreLivesInTheWritableFolder) {
    FileUtils& files = FileUtils::shared();
    files.setWritablePath(folder.string());
    KeyValueStore& store = KeyValueStore::shared();
    // shared() looks for its file in the writable folder, so the folder has to be set before the
    // store is fetched.
    EXPECT_EQ(store.filePath(), (folder / KeyValueStore::kFileName).string());
    store.setInt("MyMultiLanguageID", 3);
    store.flush();
    // A separate store on the fixture's own path finds the value, which needs both the flush above
    // and kFileName to match the name in `path`.
    EXPECT_EQ(KeyValueStore(path).getInt("MyMultiLanguageID"), 3);

    // Another data folder is another store.
    std::filesystem::create_directories(folder / "other");
    files.setWritablePath((folder / "other").string());
    // The new folder holds no store file yet, so the default is read. Going back to the first
    // folder finds the flushed 3 again.
    EXPECT_EQ(KeyValueStore::shared().getInt("MyMultiLanguageID"), 0);
    files.setWritablePath(folder.string());
    EXPECT_EQ(KeyValueStore::shared().getInt("MyMultiLanguageID"), 3);
}
