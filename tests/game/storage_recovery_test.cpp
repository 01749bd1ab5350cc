// Saved cars when the store's file is lost: torn, unreadable or deleted, the slots and their
// order are made again from the cars' files, and no car whose files are there is handed to a
// new design.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"
#include "engine/data_support.h"
#include "saved_cars_on_disk.h"

namespace {

using namespace savedcars;

class LostStore : public GameFixture {
protected:
    static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    std::string folder() const { return engine::FileUtils::shared().writablePath(); }

    // Cars on disk in `slots`, saved in that order (the first one oldest), and a store that
    // knew them, a language chosen, the file then torn by `damage` ("missing": deleted).
    void carsThenDamage(const std::vector<int>& slots, const std::string& damage) {
        Initialise_Slots_On_First_Launch();
        for (size_t i = 0; i < slots.size(); ++i) {
            WriteMarkedCar(folder(), slots[i], slots[i]);
            SetCarTime(folder(), slots[i], static_cast<int>(i) * 60);
            store().setBool(Slot_Key(slots[i]), true);
        }
        Write_Saved_Car_Order(slots);
        store().setBool("IsLocalAppLanguage", true);
        store().setInt("MyMultiLanguageID", 3);
        store().flush();
        std::string path = folder() + engine::KeyValueStore::kFileName;
        if (damage == "missing") {
            std::filesystem::remove(path);
            return;
        }
        std::string whole = *engine::FileUtils::shared().readFile(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << (damage == "torn" ? whole.substr(0, whole.size() / 2) : damage);
    }

    // A new process: the launch, then the first look at the saved cars.
    std::vector<int> relaunch() {
        restartStore();
        Initialise_Slots_On_First_Launch();
        return Saved_Car_Order();
    }
};

TEST_F(LostStore, TheSavedCarsComeBackInTheOrderOfTheirFilesAndTheOtherSettingsStartAgain) {
    const std::vector<int> saved = {4, 0, 7, 2};
    for (const char* damage : {"torn", "", "\x01\x02 not a plist", "<plist version=\"1.0\"><array/></plist>", "missing"}) {
        SCOPED_TRACE(damage);
        for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) std::filesystem::remove_all(entry);
        restartStore();
        carsThenDamage(saved, damage);

        testsupport::LogCapture capture;
        EXPECT_EQ(relaunch(), saved);
        size_t rebuilt = 0;
        for (const auto& line : capture.lines) rebuilt += line.find("rebuilt") != std::string::npos;
        EXPECT_EQ(rebuilt, 1u);
        for (int k = 0; k < kSlotCount; ++k) {
            bool listed = std::find(saved.begin(), saved.end(), k) != saved.end();
            EXPECT_EQ(store().getBool(Slot_Key(k)), listed) << k;
        }
        EXPECT_FALSE(store().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(store().getInt("MyMultiLanguageID"), 0);

        // Written back: the next launch reads the same without rebuilding.
        testsupport::LogCapture later;
        EXPECT_EQ(relaunch(), saved);
        for (const auto& line : later.lines) EXPECT_EQ(line.find("rebuilt"), std::string::npos) << line;

        // The next design takes a free slot, never one with a car in it.
        Previous_Car_On = false;
        ASSERT_TRUE(Choose_Save_Slot());
        EXPECT_EQ(Current_Car, 1);
    }
}

TEST_F(LostStore, AFreshInstallWithoutCarFilesRebuildsNothing) {
    testsupport::LogCapture capture;
    EXPECT_TRUE(relaunch().empty());
    for (const auto& line : capture.lines) EXPECT_EQ(line.find("rebuilt"), std::string::npos) << line;
    Previous_Car_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, 0);
}

TEST_F(LostStore, OnlyWholeCarsAreListedAndSlotsWithFilesAreTakenLast) {
    carsThenDamage({3, 5}, "torn");
    // Slot 0: a document and no pictures; slot 1: a broken document; slot 2: a FIFO for an album
    // picture; slot 6: a car picture that is no picture.
    engine::FileUtils& files = engine::FileUtils::shared();
    files.writeFileAtomically(folder() + DocumentName(0), MarkedDocument(0));
    WriteMarkedCar(folder(), 1, 1);
    files.writeFileAtomically(folder() + DocumentName(1), "<plist><bodydef>");
    WriteMarkedCar(folder(), 2, 2);
    std::filesystem::remove(folder() + AlbumName(2));
    ASSERT_EQ(::mkfifo((folder() + AlbumName(2)).c_str(), 0644), 0);
    WriteMarkedCar(folder(), 6, 6);
    files.writeFileAtomically(folder() + CarPictureName(6), "\x89PNG torn");

    EXPECT_EQ(relaunch(), (std::vector<int>{3, 5}));
    // The first new designs take the slots without files; a slot with some files comes only
    // after them, and a listed car only when it is the oldest of twenty.
    std::vector<int> taken;
    for (int n = 0; n < kSlotCount - 2; ++n) {
        Previous_Car_On = false;
        Replay_On = false;
        ASSERT_TRUE(Choose_Save_Slot());
        taken.push_back(Current_Car);
        ASSERT_TRUE(Give_Up_Replaced_Car());
        List_Current_Car();
    }
    std::vector<int> expected;
    for (int k = 0; k < kSlotCount; ++k) {
        if (k != 0 && k != 1 && k != 2 && k != 3 && k != 5 && k != 6) expected.push_back(k);
    }
    for (int k : {0, 1, 2, 6}) expected.push_back(k);
    EXPECT_EQ(taken, expected);
    Previous_Car_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, 3) << "the oldest car, through the usual way of giving it up";
    EXPECT_EQ(Slot_To_Replace(), 3);
}

TEST_F(LostStore, TwentyCarsComeBackAndANewDesignReplacesTheOldestOfThem) {
    std::vector<int> saved;
    for (int i = 0; i < kSlotCount; ++i) saved.push_back((i * 7) % kSlotCount);
    carsThenDamage(saved, "torn");
    EXPECT_EQ(relaunch(), saved);
    Previous_Car_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, saved.front());
    EXPECT_TRUE(Is_Listed(saved.front())) << "it is given up only when the new design is confirmed";
}

}  // namespace
