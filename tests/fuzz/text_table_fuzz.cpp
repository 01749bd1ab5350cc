// The text table "MultiLanguage.plist": every key it holds read in every language and the
// one past the table that stored choices may hold, and a key it lacks.
#include "Classes/shell/Globals.h"
#include "Classes/shell/MultiLanguage.h"
#include "engine/data/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::folder();
    std::string path = fuzzsupport::writeInput("MultiLanguage.plist", fuzzsupport::bytes(data, size));
    engine::ValueMap table = engine::readDictionary(path);
    int keys = 0;
    for (const auto& [key, entries] : table) {
        if (++keys > 8) break;
        for (int language = 0; language <= 11; ++language) {
            LanguageID = language;
            (void)VrelMultiLanguageString(key);
        }
    }
    (void)VrelMultiLanguageString("A text no table has");
    return 0;
}
