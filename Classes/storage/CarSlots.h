// The twenty saved-car slots and the saved-car order, kept in the key-value store:
//   "Dorsk_Car_<k>"        bool, slot k (0..19) is in use
//   "Saved_Car_Stack_<i>"  int, position i (0..19) of the order, oldest first: a slot number,
//                          or -1 past the last car (the order is packed)
//   "Delete1".."Delete3"   the album picture, document and car picture of the slot most
//                          recently given up
// and the files of slot k in the writable folder: "Dorsk_Car_<k>.xml",
// "Dorsk_Car_Photo_Car_<k>.png", "Dorsk_Car_Photo_Album_<k>.png".
//
// A listed car is never lost by starting a design: the oldest car is only given up when the
// design that replaces it is confirmed, once the new files are written beside it.
//
// When the store's file cannot be read, the slot keys are rebuilt from the files on the first
// use of any function here: a slot whose document parses and whose two pictures decode is a
// saved car, listed by the files' times, oldest first; one log line says so.
#pragma once

#include <string>
#include <vector>

constexpr int kSlotCount = 20;

std::string Slot_Key(int slot);      // "Dorsk_Car_<slot>"
std::string Stack_Key(int position);  // "Saved_Car_Stack_<position>"
bool Is_Slot(int slot);               // 0..19

// The very first launch ("First_Time_Car_Launch" false): every slot free, the order empty,
// the flag set, the store flushed. True when it did so; a later launch changes nothing. A
// launch that found no store file while cars are on disk lists them again from their files.
bool Initialise_Slots_On_First_Launch();

// Makes `slot` the current one: Current_Car and the three file names, without extension.
void Set_Current_Car(int slot);

// The saved-car order as stored, oldest first: the slot numbers that are valid, each once
// (a stored value outside 0..19, or a slot seen earlier, is dropped; so is any gap).
std::vector<int> Saved_Car_Order();
bool Is_Listed(int slot);

// Writes the order packed (its slots, then -1 up to position 19) and flushes the store.
// False when the flush failed.
bool Write_Saved_Car_Order(const std::vector<int>& order);

// Closes every gap of the order, keeping its sequence, and drops what is not a slot or is
// there twice; flushes. Nothing is written when the stored order is already sound.
void Pack_Saved_Car_Stack();

// The slot of a new design (the design scene's start, when no saved car was opened):
//  1. the lowest slot not in use and not listed: marked in use at once;
//  2. else the lowest slot in use but not listed (a design left before it was driven);
//  3. else the oldest listed car. It stays listed, whole, until the design is confirmed
//     (Give_Up_Replaced_Car); a design left before that keeps the old car.
// Sets the current car and packs the order. One of the three always applies; false (the
// current car unchanged, one log line) is kept for a store that breaks that.
bool Choose_Save_Slot();

// The slot chosen by step 3 of Choose_Save_Slot, still listed; -1 when there is none.
int Slot_To_Replace();

// At confirmation, once the new files are written under temporary names and before they are
// renamed over the old ones: when the current car replaces the oldest car, that car is given
// up: the three "Delete" keys name its files, its slot is no longer in use and it leaves the
// order (packed). Flushes. Nothing otherwise. False when the store could not be written: the
// old car is then kept listed, and nothing may be renamed over its files.
bool Give_Up_Replaced_Car();

// The new files could not be renamed into place after Give_Up_Replaced_Car: the old car,
// whose files are untouched, is listed again at its place, with the "Delete" keys it had.
// Nothing when no car was given up.
void Take_Back_Replaced_Car();

// The design will not replace the oldest car after all (its save failed): forgets it.
void Keep_Replaced_Car();

// Opens a saved car (the gallery's car button): Previous_Car_On and the current car. The order
// does not change. False (nothing changes) for a number that is not a slot.
bool Open_Saved_Car(int slot);

// Deletes a saved car (the gallery's delete popup): the "Delete" keys name its files, it is
// no longer in use and leaves the order, which is packed. Flushes. The files stay until
// overwritten. False for a number that is not a slot.
bool Delete_Saved_Car(int slot);

// At a level start, after the album picture: the current car is in use and, unless it was
// opened from the gallery or the level is replayed, it is appended to the order (once; not
// when the order is full). Flushes.
void List_Current_Car();
