#include "Classes/storage/CarSlots.h"

#include "Classes/shell/GameApplication.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarDocument.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Texture.h"

namespace {

// The oldest car a running design will replace once confirmed; -1 for none.
int g_replacedSlot = -1;

// What Give_Up_Replaced_Car changed, so Take_Back_Replaced_Car can undo it.
struct GivenUpCar {
    int slot = -1;
    std::vector<int> order;
    std::string deleteNames[3];
};
GivenUpCar g_givenUp;

const char* const kDeleteKeys[3] = {"Delete1", "Delete2", "Delete3"};

std::string Slot_File(const std::string& name) { return engine::FileUtils::shared().writablePath() + name; }

// The newest modification time of a slot's three files, in nanoseconds; nothing unless the
// document parses and both pictures decode (all regular files).
std::optional<long long> Whole_Car_Time(int slot) {
    std::string k = std::to_string(slot);
    const std::string names[3] = {"Dorsk_Car_" + k + ".xml", "Dorsk_Car_Photo_Car_" + k + ".png",
                                  "Dorsk_Car_Photo_Album_" + k + ".png"};
    long long newest = 0;
    for (const std::string& name : names) {
        struct stat info {};
        std::string path = Slot_File(name);
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        newest = std::max(newest, static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec);
    }
    if (!ReadCarDocument(names[0])) return std::nullopt;
    for (int i = 1; i < 3; ++i) {
        std::optional<std::string> bytes = engine::FileUtils::shared().readFile(Slot_File(names[i]));
        if (!bytes || engine::Texture::createFromData(*bytes, names[i]) == nullptr) return std::nullopt;
    }
    return newest;
}

// Whether any file of the slot is there, whole or not.
bool Has_Car_Files(int slot) {
    std::string k = std::to_string(slot);
    for (const std::string& name : {"Dorsk_Car_" + k + ".xml", "Dorsk_Car_Photo_Car_" + k + ".png",
                                    "Dorsk_Car_Photo_Album_" + k + ".png"}) {
        struct stat info {};
        if (::lstat(Slot_File(name).c_str(), &info) == 0) return true;
    }
    return false;
}

// The store could not be read, or was gone with cars on disk, so its slot keys are defaults:
// they are made again from the files. A slot whose three files are whole is a saved car, listed in the order of the files'
// times, oldest first; a slot with some files but not a whole car is kept in use but not
// listed (as a design left before it was driven), so a new design takes a free slot first and
// no saved car is overwritten without being given up.
void Rebuild_Slots_From_Files(engine::KeyValueStore& store) {
    std::vector<std::pair<long long, int>> cars;
    std::vector<bool> inUse(kSlotCount, false);
    for (int k = 0; k < kSlotCount; ++k) {
        if (std::optional<long long> time = Whole_Car_Time(k)) {
            cars.emplace_back(*time, k);
            inUse[static_cast<size_t>(k)] = true;
        } else {
            inUse[static_cast<size_t>(k)] = Has_Car_Files(k);
        }
    }
    std::sort(cars.begin(), cars.end());
    std::string order;
    for (int k = 0; k < kSlotCount; ++k) store.setBool(Slot_Key(k), inUse[static_cast<size_t>(k)]);
    for (int i = 0; i < kSlotCount; ++i) {
        int slot = i < static_cast<int>(cars.size()) ? cars[static_cast<size_t>(i)].second : -1;
        store.setInt(Stack_Key(i), slot);
        if (slot >= 0) order += (order.empty() ? "" : ", ") + std::to_string(slot);
    }
    store.setBool("First_Time_Car_Launch", true);
    store.flush();
    engine::log("Saved cars rebuilt from their files: %zu cars (%s)", cars.size(), order.empty() ? "none" : order.c_str());
}

bool Any_Car_Files() {
    for (int k = 0; k < kSlotCount; ++k) {
        if (Has_Car_Files(k)) return true;
    }
    return false;
}

// The shared store; when it has just lost its file, the slots are rebuilt first, so nothing
// reads or chooses a slot from the defaults.
engine::KeyValueStore& Store() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (store.takeUnreadableFileNotice()) Rebuild_Slots_From_Files(store);
    return store;
}

bool In_Use(int slot) { return Store().getBool(Slot_Key(slot)); }

std::vector<int> Stored_Positions() {
    std::vector<int> positions;
    for (int i = 0; i < kSlotCount; ++i) positions.push_back(Store().getInt(Stack_Key(i), -1));
    return positions;
}

std::vector<int> Packed(const std::vector<int>& order) {
    std::vector<int> positions(order.begin(), order.end());
    positions.resize(kSlotCount, -1);
    return positions;
}

void Name_Given_Up_Files(int slot) {
    std::string k = std::to_string(slot);
    Store().setString("Delete1", "Dorsk_Car_Photo_Album_" + k + ".png");
    Store().setString("Delete2", "Dorsk_Car_" + k + ".xml");
    Store().setString("Delete3", "Dorsk_Car_Photo_Car_" + k + ".png");
    Store().flush();
}

// Gives up a listed slot: its files are named for removal, it is free and out of the order.
// True when the last flush reached the disk.
bool Give_Up(int slot) {
    Name_Given_Up_Files(slot);
    Store().setBool(Slot_Key(slot), false);
    std::vector<int> order = Saved_Car_Order();
    order.erase(std::remove(order.begin(), order.end(), slot), order.end());
    return Write_Saved_Car_Order(order);
}

}  // namespace

std::string Slot_Key(int slot) { return "Dorsk_Car_" + std::to_string(slot); }
std::string Stack_Key(int position) { return "Saved_Car_Stack_" + std::to_string(position); }
bool Is_Slot(int slot) { return slot >= 0 && slot < kSlotCount; }

// A launch without a store file is a fresh install unless cars are on disk: then the file was
// deleted, and a new design must not take the slot of a car that is still there.
bool Initialise_Slots_On_First_Launch() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    bool missing = store.takeMissingFileNotice();
    bool first = InitialiseSlotsOnFirstLaunch();
    if (missing && Any_Car_Files()) Rebuild_Slots_From_Files(store);
    return first;
}

void Set_Current_Car(int slot) {
    std::string k = std::to_string(slot);
    Current_Car = slot;
    xml_filename = "Dorsk_Car_" + k;
    png_filename_Car = "Dorsk_Car_Photo_Car_" + k;
    png_filename_Album = "Dorsk_Car_Photo_Album_" + k;
}

std::vector<int> Saved_Car_Order() {
    std::vector<int> order;
    for (int slot : Stored_Positions()) {
        if (Is_Slot(slot) && std::find(order.begin(), order.end(), slot) == order.end()) order.push_back(slot);
    }
    return order;
}

bool Is_Listed(int slot) {
    std::vector<int> order = Saved_Car_Order();
    return std::find(order.begin(), order.end(), slot) != order.end();
}

bool Write_Saved_Car_Order(const std::vector<int>& order) {
    std::vector<int> positions = Packed(order);
    for (int i = 0; i < kSlotCount; ++i) Store().setInt(Stack_Key(i), positions[static_cast<size_t>(i)]);
    return Store().flush();
}

void Pack_Saved_Car_Stack() {
    std::vector<int> stored = Stored_Positions();
    std::vector<int> order = Saved_Car_Order();
    if (stored == Packed(order)) return;
    engine::log("Saved-car order packed: %zu cars", order.size());
    Write_Saved_Car_Order(order);
}

bool Choose_Save_Slot() {
    g_replacedSlot = -1;
    std::vector<int> order = Saved_Car_Order();
    auto listed = [&](int slot) { return std::find(order.begin(), order.end(), slot) != order.end(); };

    int chosen = -1;
    for (int k = 0; k < kSlotCount && chosen < 0; ++k) {
        if (!In_Use(k) && !listed(k)) chosen = k;
    }
    if (chosen >= 0) {
        Store().setBool(Slot_Key(chosen), true);
        Store().flush();
    }
    // A slot in use but never listed holds a design that was left before it was driven; no
    // screen can show it, so it is taken before a listed car is replaced.
    for (int k = 0; k < kSlotCount && chosen < 0; ++k) {
        if (!listed(k)) chosen = k;
    }
    if (chosen < 0 && !order.empty()) {
        chosen = order.front();
        g_replacedSlot = chosen;
    }
    if (chosen < 0) {
        engine::log("No saved-car slot can be had; the current car stays %d", Current_Car);
        return false;
    }
    Set_Current_Car(chosen);
    Pack_Saved_Car_Stack();
    return true;
}

int Slot_To_Replace() { return g_replacedSlot; }

bool Give_Up_Replaced_Car() {
    int slot = g_replacedSlot;
    g_replacedSlot = -1;
    g_givenUp = {};
    if (slot < 0 || Previous_Car_On || slot != Current_Car) return true;
    g_givenUp.slot = slot;
    g_givenUp.order = Saved_Car_Order();
    for (int i = 0; i < 3; ++i) g_givenUp.deleteNames[i] = Store().getString(kDeleteKeys[i]);
    if (Give_Up(slot)) return true;
    engine::log("Car %d could not be given up (the store was not written); it is kept", slot);
    Take_Back_Replaced_Car();
    return false;
}

void Take_Back_Replaced_Car() {
    GivenUpCar car = std::exchange(g_givenUp, {});
    if (car.slot < 0) return;
    for (int i = 0; i < 3; ++i) Store().setString(kDeleteKeys[i], car.deleteNames[i]);
    Store().setBool(Slot_Key(car.slot), true);
    Write_Saved_Car_Order(car.order);
}

void Keep_Replaced_Car() { g_replacedSlot = -1; }

bool Open_Saved_Car(int slot) {
    if (!Is_Slot(slot)) {
        engine::log("No saved car %d to open", slot);
        return false;
    }
    g_replacedSlot = -1;
    Previous_Car_On = true;
    Set_Current_Car(slot);
    return true;
}

bool Delete_Saved_Car(int slot) {
    if (!Is_Slot(slot)) {
        engine::log("No saved car %d to delete", slot);
        return false;
    }
    if (g_replacedSlot == slot) g_replacedSlot = -1;
    Give_Up(slot);
    return true;
}

void List_Current_Car() {
    if (!Is_Slot(Current_Car)) {
        engine::log("Current car %d is no slot; nothing listed", Current_Car);
        return;
    }
    Store().setBool(Slot_Key(Current_Car), true);
    if (!Previous_Car_On && !Replay_On) {
        std::vector<int> order = Saved_Car_Order();
        if (std::find(order.begin(), order.end(), Current_Car) != order.end()) {
            // Already listed: it keeps its place.
        } else if (static_cast<int>(order.size()) >= kSlotCount) {
            engine::log("Saved-car order is full; car %d is not listed", Current_Car);
        } else {
            order.push_back(Current_Car);
            Write_Saved_Car_Order(order);
        }
    }
    Store().flush();
}
