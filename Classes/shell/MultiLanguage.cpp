/*
 * Settles which language is current and looks texts up in it. A choice in the key-value store wins
 * over the device language in both functions, and LanguageID carries the result between them.
 */
#include "Classes/shell/MultiLanguage.h"

#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Languages.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PropertyList.h"

void ChooseLanguage(const std::string& deviceLanguageCode) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (store.getBool("IsLocalAppLanguage")) {
        LanguageID = store.getInt("MyMultiLanguageID");
    } else {
        LanguageID = LanguageIndexForCode(deviceLanguageCode);
    }
    demoClass::My_LanguageCodeIs(LanguageID);
}

std::string VrelMultiLanguageString(const std::string& key) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // Reading the stored choice again lets a new one count from the next text on, without another
    // ChooseLanguage.
    if (store.getBool("IsLocalAppLanguage")) LanguageID = store.getInt("MyMultiLanguageID");

    engine::ValueMap table = engine::readDictionary("MultiLanguage.plist");
    const engine::Value* entries = table.find(key);
    if (entries == nullptr) {
        engine::log("No translation of \"%s\"", key.c_str());
        return key;
    }
    const engine::ValueVector& list = entries->asVector();
    // Index 11 (one past the table) reads English, as stored choices may hold it.
    int index = LanguageID == kLanguageCount ? kEnglish : LanguageID;
    // Checked against this key's own list: with three entries and LanguageID 5, the key itself is
    // returned.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::log("No translation of \"%s\" for language %d", key.c_str(), LanguageID);
        return key;
    }
    return list[static_cast<size_t>(index)].asString();
}
