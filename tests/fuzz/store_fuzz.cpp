// The store file as the game finds it at start: read through the engine's store (every key as
// bool, int and text), then through the game's saved-car list, as the gallery reads it.
#include "Classes/storage/CarSlots.h"
#include "engine/data/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::folder();
    std::string path = fuzzsupport::writeInput("store.plist", fuzzsupport::bytes(data, size));
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setFilePath(path);  // reads the file anew
    for (int i = 0; i < 20; ++i) {
        (void)store.getBool(Slot_Key(i));
        (void)store.getInt(Stack_Key(i), -1);
        (void)store.getString(Stack_Key(i));
    }
    (void)store.getInt("MyMultiLanguageID");
    std::vector<int> order = Saved_Car_Order();
    for (int slot : order) (void)Is_Listed(slot);
    (void)Slot_To_Replace();
    // A broken store is kept aside under a new name each time; a run of millions must not
    // pile them up.
    for (const auto& entry : std::filesystem::directory_iterator(fuzzsupport::folder()))
        if (entry.path().extension() == ".corrupt") std::filesystem::remove(entry.path());
    return 0;
}
