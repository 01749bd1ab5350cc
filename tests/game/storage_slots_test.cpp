// The twenty saved-car slots and their order, as a child designs, drives, reopens and deletes
// cars.
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"

namespace {

// Runs the slot functions against the shared key-value store and checks what they leave there: a
// used flag per slot (Slot_Key) and a list of slots, oldest first (Stack_Key), with -1 for an
// empty position. A new design passes through Choose_Save_Slot, Give_Up_Replaced_Car and
// List_Current_Car in that order: choosing marks a slot used, giving up removes the car being
// replaced, listing appends the new one. Current_Car and the slot to replace carry the choice
// between these calls. Some tests write flags and order straight into the store to reach a state
// quickly, and restartStore shows what was really kept.
class Slots : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(Initialise_Slots_On_First_Launch());
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    // The order as stored, trailing -1 left out only when `trim`.
    static std::vector<int> stored(bool trim = true) {
        std::vector<int> positions;
        // A missing key also reads as -1, so it looks like an empty position. Trimming removes -1
        // at the end only; a gap between cars stays visible.
        for (int i = 0; i < kSlotCount; ++i) positions.push_back(store().getInt(Stack_Key(i), -1));
        while (trim && !positions.empty() && positions.back() == -1) positions.pop_back();
        return positions;
    }
    // Writes all twenty positions, so nothing of a longer, earlier order survives. The used flags
    // are untouched: callers must set them to match.
    static void storeOrder(const std::vector<int>& positions) {
        for (int i = 0; i < kSlotCount; ++i) {
            store().setInt(Stack_Key(i), i < static_cast<int>(positions.size()) ? positions[static_cast<size_t>(i)] : -1);
        }
    }
    static bool inUse(int slot) { return store().getBool(Slot_Key(slot)); }

    // A new design: started (slot chosen), confirmed, first level started.
    static int designAndDrive() {
        // Both flags are globals that an earlier step may have left on, and either would make this
        // something other than a new design.
        Previous_Car_On = false;
        Replay_On = false;
        EXPECT_TRUE(Choose_Save_Slot());
        Give_Up_Replaced_Car();
        List_Current_Car();
        return Current_Car;
    }
    // Every slot is flagged used whatever `order` holds, so an order of nineteen gives one slot
    // that is used but not listed.
    static void listAllTwenty(const std::vector<int>& order) {
        for (int k = 0; k < kSlotCount; ++k) store().setBool(Slot_Key(k), true);
        storeOrder(order);
        store().flush();
    }
};

TEST_F(Slots, TheFirstLaunchLeavesEverySlotFreeAndALaterOneChangesNothing) {
    restartStore();
    EXPECT_TRUE(store().getBool("First_Time_Car_Launch"));
    for (int k = 0; k < kSlotCount; ++k) {
        EXPECT_FALSE(inUse(k));
        // The default here is 0, so only a -1 really written by the first launch passes, not a
        // missing key.
        EXPECT_EQ(store().getInt(Stack_Key(k), 0), -1);
    }
    designAndDrive();
    EXPECT_FALSE(Initialise_Slots_On_First_Launch());
    EXPECT_EQ(stored(), std::vector<int>{0});
}

TEST_F(Slots, ThreeNewCarsTakeTheFirstSlotsAndAreListedOldestFirst) {
    EXPECT_EQ(designAndDrive(), 0);
    EXPECT_EQ(designAndDrive(), 1);
    EXPECT_EQ(designAndDrive(), 2);
    EXPECT_EQ(xml_filename, "Dorsk_Car_2");
    EXPECT_EQ(png_filename_Car, "Dorsk_Car_Photo_Car_2");
    EXPECT_EQ(png_filename_Album, "Dorsk_Car_Photo_Album_2");

    restartStore();  // every step was flushed
    EXPECT_EQ(stored(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(inUse(0) && inUse(1) && inUse(2));
    EXPECT_FALSE(inUse(3));
}

TEST_F(Slots, ADeletedCarFreesItsSlotForTheNextDesignWhichIsListedNewest) {
    for (int i = 0; i < 3; ++i) designAndDrive();
    ASSERT_TRUE(Delete_Saved_Car(1));
    restartStore();
    EXPECT_EQ(stored(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(inUse(1));
    // The names of the deleted car's three files are kept in the store and survive the restart.
    EXPECT_EQ(store().getString("Delete1"), "Dorsk_Car_Photo_Album_1.png");
    EXPECT_EQ(store().getString("Delete2"), "Dorsk_Car_1.xml");
    EXPECT_EQ(store().getString("Delete3"), "Dorsk_Car_Photo_Car_1.png");

    // Slot 1 is the lowest free one again, yet its new car goes behind 2: the order follows age,
    // not slot number.
    EXPECT_EQ(designAndDrive(), 1);
    EXPECT_EQ(stored(), (std::vector<int>{0, 2, 1}));

    // Not a slot, or not listed: the order stays.
    EXPECT_FALSE(Delete_Saved_Car(20));
    EXPECT_FALSE(Delete_Saved_Car(-1));
    // Slot 9 is a valid number with no car listed, so the call succeeds and changes nothing in the
    // order, while 20 and -1 lie outside 0 to 19 and are refused.
    EXPECT_TRUE(Delete_Saved_Car(9));
    EXPECT_EQ(stored(), (std::vector<int>{0, 2, 1}));
}

TEST_F(Slots, WithAllTwentyListedTheOldestCarIsReplacedOnlyWhenTheNewDesignIsConfirmed) {
    // Slot 5 stands first so that the oldest car differs from the lowest slot: getting 5 proves
    // that the order decides.
    std::vector<int> order{5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    listAllTwenty(order);

    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, 5);
    EXPECT_EQ(xml_filename, "Dorsk_Car_5");
    EXPECT_EQ(Slot_To_Replace(), 5);
    // The child may still leave this design: the old car is whole and listed meanwhile.
    EXPECT_EQ(stored(), order);
    EXPECT_TRUE(inUse(5));
    EXPECT_TRUE(store().getString("Delete2").empty());

    // Left and a new design begun: the same car is the one to replace, still listed.
    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, 5);
    EXPECT_EQ(stored(), order);

    // Confirmed: the old car is given up, the order has nineteen cars at once.
    Give_Up_Replaced_Car();
    std::vector<int> nineteen(order.begin() + 1, order.end());
    EXPECT_EQ(stored(), nineteen);
    EXPECT_FALSE(inUse(5));
    EXPECT_EQ(store().getString("Delete1"), "Dorsk_Car_Photo_Album_5.png");
    EXPECT_EQ(store().getString("Delete2"), "Dorsk_Car_5.xml");
    EXPECT_EQ(store().getString("Delete3"), "Dorsk_Car_Photo_Car_5.png");

    // Its first level: listed newest, at position 19.
    List_Current_Car();
    nineteen.push_back(5);
    EXPECT_EQ(stored(), nineteen);
    EXPECT_TRUE(inUse(5));
    // Listing ends the replacement; -1 means that no car is waiting to be given up.
    EXPECT_EQ(Slot_To_Replace(), -1);
}

TEST_F(Slots, OpeningASavedCarInsteadOfConfirmingReplacesNothing) {
    std::vector<int> order;
    for (int k = 0; k < kSlotCount; ++k) order.push_back(k);
    listAllTwenty(order);
    ASSERT_TRUE(Choose_Save_Slot());
    ASSERT_EQ(Slot_To_Replace(), 0);

    // Opening a car must drop the pending replacement of slot 0. Otherwise Give_Up_Replaced_Car
    // below would remove car 0, though no new design was confirmed.
    ASSERT_TRUE(Open_Saved_Car(7));
    EXPECT_TRUE(Previous_Car_On);
    EXPECT_EQ(Current_Car, 7);
    EXPECT_EQ(xml_filename, "Dorsk_Car_7");
    EXPECT_EQ(png_filename_Car, "Dorsk_Car_Photo_Car_7");
    EXPECT_EQ(png_filename_Album, "Dorsk_Car_Photo_Album_7");
    Give_Up_Replaced_Car();
    List_Current_Car();
    EXPECT_EQ(stored(), order);

    // A refused number leaves the open car as it was.
    EXPECT_FALSE(Open_Saved_Car(20));
    EXPECT_EQ(Current_Car, 7);
}

TEST_F(Slots, ReplaysAndReopenedCarsKeepTheirPlace) {
    for (int i = 0; i < 3; ++i) designAndDrive();
    struct Case {
        const char* name;
        bool previous, replay;
        int car;
    };
    // In the last case both flags are off, so only the car's being listed already can keep it in
    // place; appending it again would give 0, 2, 1 or a double entry.
    const Case cases[] = {
        {"replay of a new car", false, true, 2},
        {"reopened car", true, false, 0},
        {"replay of a reopened car", true, true, 0},
        {"a listed car started again", false, false, 1},
    };
    for (const Case& c : cases) {
        Set_Current_Car(c.car);
        Previous_Car_On = c.previous;
        Replay_On = c.replay;
        List_Current_Car();
        EXPECT_EQ(stored(), (std::vector<int>{0, 1, 2})) << c.name;
    }
}

TEST_F(Slots, DesignsLeftBeforeTheyAreDrivenNeverUseUpTheSlots) {
    for (int k = 0; k < kSlotCount; ++k) {
        // Each choice marks its slot used even though nothing is listed, which is why k climbs
        // from 0 to 19.
        ASSERT_TRUE(Choose_Save_Slot());
        EXPECT_EQ(Current_Car, k);
    }
    // Twenty slots in use, none listed: the next design still gets one.
    ASSERT_TRUE(Choose_Save_Slot());
    // Slots that are used but unlisted hold no driven car, so they are taken again from the
    // lowest, and nothing needs replacing.
    EXPECT_EQ(Current_Car, 0);
    EXPECT_EQ(Slot_To_Replace(), -1);
    List_Current_Car();
    EXPECT_EQ(designAndDrive(), 1);
    EXPECT_EQ(stored(), (std::vector<int>{0, 1}));

    // Nineteen listed and one left undriven: that one is taken before a listed car.
    std::vector<int> nineteen;
    for (int k = 0; k < kSlotCount; ++k) {
        if (k != 12) nineteen.push_back(k);
    }
    // Slot 12 is flagged used but missing from the order, just as an undriven design leaves it.
    listAllTwenty(nineteen);
    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, 12);
    EXPECT_EQ(Slot_To_Replace(), -1);
    EXPECT_EQ(stored(), nineteen);
}

TEST_F(Slots, ADamagedOrderIsPackedWhenADesignStartsAndNewCarsGoLast) {
    struct Case {
        const char* name;
        std::vector<int> positions;
        std::vector<int> order;
    };
    // Slots run from 0 to 19, so 25 and -7 are dropped; of a slot listed twice, the first place
    // counts, so 8, 3, 8 becomes 8, 3.
    const Case cases[] = {
        {"two gaps in front", {-1, -1, 5}, {5}},
        {"gaps between", {3, -1, 4, -1, -1, 6}, {3, 4, 6}},
        {"numbers that are no slot", {3, 25, -7, 4}, {3, 4}},
        {"a slot twice", {8, 3, 8}, {8, 3}},
        {"sound", {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // The cases share one store, so flags from the previous case are cleared first.
        for (int k = 0; k < kSlotCount; ++k) store().setBool(Slot_Key(k), false);
        storeOrder(c.positions);
        for (int slot : c.order) store().setBool(Slot_Key(slot), true);
        EXPECT_EQ(Saved_Car_Order(), c.order) << c.name;

        int car = designAndDrive();
        std::vector<int> expected = c.order;
        expected.push_back(car);
        // Compared untrimmed, so all twenty positions count: 3, -1, 4, -1, -1, 6 must become 3, 4,
        // 6, then the new car in slot 0, then sixteen times -1.
        EXPECT_EQ(stored(false), [&] {
            std::vector<int> packed = expected;
            packed.resize(kSlotCount, -1);
            return packed;
        }()) << c.name;
        EXPECT_EQ(std::count(c.order.begin(), c.order.end(), car), 0) << c.name << ": a listed slot was reused";
    }
}

TEST_F(Slots, DeletingACarListedTwiceRemovesItWholly) {
    listAllTwenty({});
    // Removing only the first 4 would leave 9, 4, 2, an order that still names a deleted car.
    storeOrder({4, 9, 4, 2});
    ASSERT_TRUE(Delete_Saved_Car(4));
    EXPECT_EQ(stored(), (std::vector<int>{9, 2}));
}

}  // namespace
