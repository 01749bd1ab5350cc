#include "Classes/storage/CarSlots.h"

#include "Classes/shell/GameApplication.h"

#include <algorithm>

#include "Classes/shell/Globals.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"

namespace {

// The oldest car a running design will replace once confirmed; -1 for none.
int g_replacedSlot = -1;

engine::KeyValueStore& Store() { return engine::KeyValueStore::shared(); }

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
void Give_Up(int slot) {
    Name_Given_Up_Files(slot);
    Store().setBool(Slot_Key(slot), false);
    std::vector<int> order = Saved_Car_Order();
    order.erase(std::remove(order.begin(), order.end(), slot), order.end());
    Write_Saved_Car_Order(order);
}

}  // namespace

std::string Slot_Key(int slot) { return "Dorsk_Car_" + std::to_string(slot); }
std::string Stack_Key(int position) { return "Saved_Car_Stack_" + std::to_string(position); }
bool Is_Slot(int slot) { return slot >= 0 && slot < kSlotCount; }

bool Initialise_Slots_On_First_Launch() { return InitialiseSlotsOnFirstLaunch(); }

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

void Write_Saved_Car_Order(const std::vector<int>& order) {
    std::vector<int> positions = Packed(order);
    for (int i = 0; i < kSlotCount; ++i) Store().setInt(Stack_Key(i), positions[static_cast<size_t>(i)]);
    Store().flush();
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

void Give_Up_Replaced_Car() {
    int slot = g_replacedSlot;
    g_replacedSlot = -1;
    if (slot < 0 || Previous_Car_On || slot != Current_Car) return;
    Give_Up(slot);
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
