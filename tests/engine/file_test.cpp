// File lookup in the asset root, the writable folder and atomic writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data_support.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the shared FileUtils against a real temporary folder: finding assets, choosing the writable
// folder, writing through a temporary file and a rename, and tidying up after an interrupted run.
// The fixture points FileUtils at an assets folder and a data folder before a test and clears both
// settings afterwards. Tests then look at the disk itself, often through listing(), so a stray
// file shows up as well as wrong contents. Where a test needs a fresh start of the program, it
// calls setWritablePath() again and then writablePath(), by whose return the start-up work on the
// folder must be done.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "assets");
        fs::create_directories(folder / "data");
        files.setAssetRoot((folder / "assets").string());
        files.setWritablePath((folder / "data").string());
    }
    // FileUtils::shared() lives as long as the test process, so a path left set here would point
    // later tests at this test's folder.
    void TearDown() override {
        files.setAssetRoot("");
        files.setWritablePath("");
    }
    // Names files, folders and hidden entries of one level. directory_iterator promises no order,
    // so the names are sorted by byte value: dot names come first and capitals before small
    // letters, as the expected lists must have them.
    std::vector<std::string> listing(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    FileUtils& files = FileUtils::shared();
    // Must stay above folder, which is a reference into it: members are initialised in the order
    // they are declared.
    testsupport::TempFolder temp{"file_test"};
    const fs::path& folder = temp.path;
};

using testsupport::EnvOverride;

}  // namespace

TEST_F(Files, AssetNamesResolveInTheAssetRoot) {
    std::ofstream(folder / "assets" / "other button.mp3") << "x";
    EXPECT_EQ(files.fullPathForFilename("other button.mp3"), (folder / "assets" / "other button.mp3").string());
    // An empty string is the answer for "not found", and also for an empty name, which must not
    // resolve to the asset folder itself.
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    // Absolute paths (the writable folder's pictures) are used as they are.
    std::string saved = files.writablePath() + "Dorsk_Car_Photo_Car_0.png";
    std::ofstream(saved) << "x";
    EXPECT_EQ(files.fullPathForFilename(saved), saved);
    // An absolute path skips the asset root but is still checked for existence.
    EXPECT_EQ(files.fullPathForFilename(files.writablePath() + "none.png"), "");
    EXPECT_TRUE(files.isFileExist("other button.mp3"));
    EXPECT_TRUE(files.isFileExist(saved));
    EXPECT_FALSE(files.isFileExist("missing.png"));
}

TEST_F(Files, WritableFolderDefaultsFollowXdgThenHome) {
    // Neither folder is created here, so the is_directory checks below prove that writablePath()
    // makes the whole chain of folders.
    fs::path xdg = folder / "xdg";
    fs::path home = folder / "home";
    // An empty path drops the fixture's setting, so the next writablePath() has to work out the
    // default from the environment.
    files.setWritablePath("");
    {
        EnvOverride data("XDG_DATA_HOME", xdg.c_str());
        // The result ends in a slash because callers append a bare file name to it, as the other
        // tests do.
        EXPECT_EQ(files.writablePath(), (xdg / "tavrolux").string() + "/");
        EXPECT_TRUE(fs::is_directory(xdg / "tavrolux"));
    }
    // Cleared again so that the second default is worked out afresh and not carried over from the
    // XDG case.
    files.setWritablePath("");
    {
        EnvOverride data("XDG_DATA_HOME", nullptr);
        EnvOverride homeVar("HOME", home.c_str());
        EXPECT_EQ(files.writablePath(), (home / ".local/share/tavrolux").string() + "/");
        EXPECT_TRUE(fs::is_directory(home / ".local/share/tavrolux"));
    }
    files.setWritablePath((folder / "given" / "deep").string());
    EXPECT_EQ(files.writablePath(), (folder / "given" / "deep").string() + "/");
    EXPECT_TRUE(fs::is_directory(folder / "given" / "deep"));
}

TEST_F(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    std::string path = files.writablePath() + "Dorsk_Car_0.xml";
    ASSERT_TRUE(files.writeFileAtomically(path, "old contents, rather long"));
    // The length is given because a string built from the bare literal would stop at the zero
    // byte: 3 + 1 + 4 + 1 = 9 bytes. It is also shorter than the old contents, so a write over the
    // old file without truncation would leave a tail.
    std::string binary("png\0data\xff", 9);
    ASSERT_TRUE(files.writeFileAtomically(path, binary));
    EXPECT_EQ(files.readFile(path), binary);
    EXPECT_EQ(listing(folder / "data"), std::vector<std::string>{"Dorsk_Car_0.xml"});
    // A temporary file made in the manner of mkstemp is readable by its owner alone, so the
    // finished file must have been given wider permissions.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(Files, FailedWriteKeepsTheOldFileAndSaysWhy) {
    std::string kept = files.writablePath() + "Image_Save.png";
    ASSERT_TRUE(files.writeFileAtomically(kept, "old"));
    fs::create_directories(folder / "data" / "a folder");

    struct Case { std::string path; };
    const Case cases[] = {
        {(folder / "no such folder" / "x.png").string()},
        {(folder / "data" / "a folder").string()},  // a folder cannot be replaced by a file
        {files.writablePath()},                      // no file name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One capture per case, so that each failure has to log exactly one line of its own.
        testsupport::LogCapture capture;
        EXPECT_FALSE(files.writeFileAtomically(c.path, "new"));
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    EXPECT_EQ(files.readFile(kept), "old");
    // The listing also shows that the failed writes left no temporary file behind.
    EXPECT_EQ(listing(folder / "data"), (std::vector<std::string>{"Image_Save.png", "a folder"}));
}

TEST_F(Files, WriteListenersGetTheNameInsideTheWritableFolder) {
    std::vector<FileEvent> events;
    int handle = files.addWriteListener([&](const FileEvent& e) { events.push_back(e); });
    files.writeFileAtomically(files.writablePath() + "Dorsk_Car_Photo_Album_4.png", "a");
    files.writeFileAtomically((folder / "outside.txt").string(), "b");
    files.writeFileAtomically((folder / "missing" / "x").string(), "c");  // failed: not told
    files.removeWriteListener(handle);
    files.writeFileAtomically(files.writablePath() + "unheard", "d");

    // Four writes give two events: the third failed, and the fourth came after the listener was
    // removed.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].op, "write");
    EXPECT_EQ(events[0].name, "Dorsk_Car_Photo_Album_4.png");
    // Outside the writable folder there is no shorter name to give, so the event carries the full
    // path.
    EXPECT_EQ(events[1].name, (folder / "outside.txt").string());
}

TEST_F(Files, ReadFileOfAMissingPathIsEmpty) {
    // No value means the file could not be read, while an empty file gives an empty string;
    // callers can tell the two apart.
    EXPECT_FALSE(files.readFile((folder / "nothing").string()).has_value());
    std::ofstream(folder / "empty");
    EXPECT_EQ(files.readFile((folder / "empty").string()), std::string());
}

TEST_F(Files, ReadFileTakesRegularFilesOnlyAndNeverWaitsOnAFifo) {
    std::string fifo = files.writablePath() + "Dorsk_Car_0.xml";
    // A plain open for reading on a FIFO blocks until a writer comes, so a FIFO under the name of
    // a saved document could hang the game.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder / "data" / "Dorsk_Car_1.xml");
    for (const std::string& path : {fifo, files.writablePath() + "Dorsk_Car_1.xml"}) {
        SCOPED_TRACE(path);
        testsupport::LogCapture capture;
        // Read on another thread, so that a blocked open ends in a failed test and not in a hung
        // run.
        auto read = std::async(std::launch::async, [&] { return files.readFile(path); });
        if (read.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            // Let the blocked reader go (a writer comes and leaves) before failing.
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails when no reader has the FIFO open, so fd may be
            // negative. When it succeeds, the reader's open returns and this close gives it end of
            // file.
            if (fd >= 0) ::close(fd);
            // A future from std::async waits in its destructor anyway, so the reader has to be
            // released before FAIL() returns from the test.
            read.wait();
            FAIL() << "readFile waited on a FIFO";
        }
        EXPECT_FALSE(read.get().has_value());
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    // A file larger than asked for is not read.
    std::string big = files.writablePath() + "big.xml";
    ASSERT_TRUE(files.writeFileAtomically(big, std::string(1000, 'x')));
    // The limit is inclusive: 1000 bytes pass a limit of 1000, and a limit of 999 refuses the
    // whole file instead of cutting it short.
    EXPECT_EQ(files.readFile(big, 1000)->size(), 1000u);
    testsupport::LogCapture capture;
    EXPECT_FALSE(files.readFile(big, 999).has_value());
    EXPECT_EQ(capture.lines.size(), 1u);
}

TEST_F(Files, ARelativeWritableFolderIsMadeAbsoluteSoItsPicturesAreFound) {
    fs::path before = fs::current_path();
    // Both the setting and the first use happen while this is the working folder, so
    // "relative/data" has to come out below it.
    fs::current_path(folder);
    files.setWritablePath("relative/data");
    std::string writable = files.writablePath();
    fs::current_path(before);  // a later change of working folder must not move it

    EXPECT_EQ(writable, (folder / "relative" / "data").string() + "/");
    // The saved car picture, looked up by the texture cache as the level does it: not under the
    // asset root.
    ASSERT_TRUE(Image::create(4, 4)->saveToFile(writable + "Dorsk_Car_Photo_Car_0.png"));
    EXPECT_EQ(files.fullPathForFilename(writable + "Dorsk_Car_Photo_Car_0.png"), writable + "Dorsk_Car_Photo_Car_0.png");
    EXPECT_NE(TextureCache::shared().addImage(writable + "Dorsk_Car_Photo_Car_0.png"), nullptr);
    // The cache is shared by the whole process, so the picture is not left in it for later tests.
    TextureCache::shared().removeAllTextures();
}

// Given as "--assets build/assets": a picture found under it, and the path handed back for it,
// are found again whatever the working folder (the main screen's character looks its atlas
// page up by the path of its atlas).
TEST_F(Files, ARelativeAssetRootIsMadeAbsoluteSoPathsItGaveAreFoundAgain) {
    fs::create_directories(folder / "relative" / "assets");
    ASSERT_TRUE(Image::create(4, 4)->saveToFile((folder / "relative" / "assets" / "page.png").string()));
    fs::path before = fs::current_path();
    fs::current_path(folder);
    // Only the setter runs in this working folder and the lookup comes after it is restored, so
    // the root has to be made absolute right here, not at first use.
    files.setAssetRoot("relative/assets");
    fs::current_path(before);

    std::string found = files.fullPathForFilename("page.png");
    EXPECT_EQ(found, (folder / "relative" / "assets" / "page.png").string());
    EXPECT_EQ(files.fullPathForFilename(found), found);
}

TEST_F(Files, TemporaryFilesAreCommittedWholeOrLeftForTheNextStartToRemove) {
    // The names mark the edges of the pattern: a dot, a name that is not empty, another dot, then
    // exactly six letters or digits. ".store.plist.corrupt" fails because "corrupt" has seven
    // letters, "..ABCDEF" because the middle is empty, and ".hidden" because it has no second dot.
    struct Case { const char* name; bool temporary; };
    const Case cases[] = {
        {".Dorsk_Car_0.xml.AbC123", true}, {".store.plist.x1Y2z3", true}, {".a.000000", true},
        {"Dorsk_Car_0.xml", false},        {".hidden", false},            {"store.plist.corrupt", false},
        {".store.plist.corrupt", false},   {"..ABCDEF", false},           {".x.ab-def", false},
        {"x.ABCDEF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::isTemporaryFileName(c.name), c.temporary) << c.name;

    // Written, flushed and hidden until committed.
    std::string path = files.writablePath() + "Dorsk_Car_0.xml";
    ASSERT_TRUE(files.writeFileAtomically(path, "old"));
    // This local hides the fixture's temp member for the rest of the test; folder still refers to
    // the member.
    std::optional<std::string> temp = files.writeTemporaryFile(path, "new");
    ASSERT_TRUE(temp);
    EXPECT_TRUE(FileUtils::isTemporaryFileName(fs::path(*temp).filename().string())) << *temp;
    EXPECT_EQ(files.readFile(path), "old");
    EXPECT_EQ(files.readFile(*temp), "new");
    ASSERT_TRUE(files.commitTemporaryFile(*temp, path));
    EXPECT_EQ(files.readFile(path), "new");
    std::optional<std::string> dropped = files.writeTemporaryFile(path, "dropped");
    ASSERT_TRUE(dropped);
    files.discardTemporaryFile(*dropped);
    EXPECT_EQ(listing(folder / "data"), std::vector<std::string>{"Dorsk_Car_0.xml"});

    // A process killed between the write and the rename leaves its temporary files; the next
    // process that uses the folder removes them, and nothing else.
    for (const Case& c : cases) std::ofstream(folder / "data" / c.name) << "x";
    // A folder whose name fits the pattern has to stay, since the clean-up is for files.
    fs::create_directories(folder / "data" / ".folder.ABCDEF");
    // Setting the path again stands in for a new process: the next writablePath() cleans the
    // folder.
    files.setWritablePath((folder / "data").string());
    testsupport::LogCapture capture;
    files.writablePath();
    // The second call must not clean or log again, so three removed files and two calls still make
    // one line.
    files.writablePath();
    EXPECT_EQ(capture.lines.size(), 1u);
    // The expected list comes from the same table, so a case added there is checked here too.
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        if (!c.temporary) kept.push_back(c.name);
    }
    kept.push_back(".folder.ABCDEF");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(listing(folder / "data"), kept);
}

TEST_F(Files, RenamesCommittedTogetherAreFinishedAfterAKillHalfWay) {
    std::string folderPath = files.writablePath();
    std::string document = folderPath + "Dorsk_Car_2.xml", picture = folderPath + "Dorsk_Car_Photo_Car_2.png";
    ASSERT_TRUE(files.writeFileAtomically(document, "old document"));
    ASSERT_TRUE(files.writeFileAtomically(picture, "old picture"));

    // Killed right after the first of the two renames.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child has its own copy of the memory but shares the disk, so what it leaves there is
    // what a killed process would leave.
    if (pid == 0) {
        files.addWriteListener([&](const FileEvent& event) {
            // The listener hears of a write once the picture is in place, so leaving here falls
            // between the two renames. _exit skips destructors, which keeps the child from tearing
            // down the fixture the parent still uses.
            if (event.path == picture) ::_exit(0);
        });
        std::optional<std::string> newPicture = files.writeTemporaryFile(picture, "new picture");
        std::optional<std::string> newDocument = files.writeTemporaryFile(document, "new document");
        // The order matters: the picture must come first, or the child would not stop with the
        // document still waiting.
        if (newPicture && newDocument) files.commitTemporaryFiles({{*newPicture, picture}, {*newDocument, document}});
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Status 0 comes only from the listener. Status 1 means that a temporary file could not be
    // written or that the child ran past the point of the kill.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(files.readFile(picture), "new picture");
    EXPECT_EQ(files.readFile(document), "old document") << "the kill came before the second rename";

    // The next start finishes them.
    files.setWritablePath(folderPath);
    testsupport::LogCapture capture;
    files.writablePath();
    EXPECT_EQ(files.readFile(document), "new document");
    EXPECT_EQ(files.readFile(picture), "new picture");
    // Neither the temporary files nor the list of pending renames may remain once the work is
    // finished.
    EXPECT_EQ(listing(folder / "data"), (std::vector<std::string>{"Dorsk_Car_2.xml", "Dorsk_Car_Photo_Car_2.png"}));
    EXPECT_EQ(capture.lines.size(), 1u);

    // Done in one go, nothing is left to finish.
    std::optional<std::string> a = files.writeTemporaryFile(picture, "third picture");
    std::optional<std::string> b = files.writeTemporaryFile(document, "third document");
    ASSERT_TRUE(a && b);
    // The result is the number of renames done, here both.
    EXPECT_EQ(files.commitTemporaryFiles({{*a, picture}, {*b, document}}), 2u);
    EXPECT_EQ(files.readFile(document), "third document");
    EXPECT_EQ(listing(folder / "data"), (std::vector<std::string>{"Dorsk_Car_2.xml", "Dorsk_Car_Photo_Car_2.png"}));
}

TEST_F(Files, AnInterruptedRenameListMovesOnlyTemporaryFilesToPlainNamesOfItsFolder) {
    fs::create_directories(folder / "outside");
    for (const char* name : {".a.ABCDEF", ".b.ABCDEF", ".c.ABCDEF", "plain.txt"}) std::ofstream(folder / "data" / name) << name;
    // The list holds one rename per line, the temporary name and the target parted by a tab. Just
    // the .c line keeps all the rules.
    std::ofstream(folder / "data" / FileUtils::kRenameListName)
        << ".a.ABCDEF\t../outside/a\n"   // out of the folder
        << ".b.ABCDEF\t.hidden\n"        // to a hidden name
        << "plain.txt\tstolen.txt\n"      // not a temporary file
        << ".c.ABCDEF\tDorsk_Car_0.xml\n"
        << "no tab here\n";
    files.setWritablePath((folder / "data").string());
    files.writablePath();
    // The refused .a and .b files are gone too, cleared away as leftover temporary files, and so
    // is the list itself. plain.txt keeps its name because it was not a temporary file.
    EXPECT_EQ(listing(folder / "data"), (std::vector<std::string>{"Dorsk_Car_0.xml", "plain.txt"}));
    EXPECT_TRUE(fs::is_empty(folder / "outside"));
}
