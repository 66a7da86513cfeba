#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "EffectsFileFuzzOne.h"
#include "Plendra/Store/StoreTestSupport.h"

namespace {

// The fuzz entry over seeded preset documents: it aborts on a list past its cap, a preset
// kept that the list no longer holds or a preview that lights a channel no patched fixture
// has. The target's seed is previewed too, whole and with its values that begin with 2 at
// the ends of 16 bits and past them.
TEST(EffectsFileFuzz, SeededPresetDocumentsKeepTheListBoundedAndOwned) {
    StoreTest::TempFolder dir;
    Plendra::ProjectManager pm{dir.file("Tessaro.sqlite")};
    const char* parts[] = {"<E ",
                           "ORBTLTYPE=\"4\" ",
                           "ORBTLDURATION=\"-9\" ",
                           "ORBTLSTARTTIME=\"1\" ",
                           "ORBTLFADEIN=\"x\" ",
                           "ORBTLFADEOUT=\"0\" ",
                           "ORBTLSPEED=\"99999999999\" ",
                           ">",
                           "<ORBTLPARAMS>",
                           "<P ORBTLTYPE=\"4\">",
                           "<D ORBTLRED=\"300\"/>",
                           "</P>",
                           "<P ORBTLNAME=\"Size\" ORBTLVALUE=\"7\"/>",
                           "</ORBTLPARAMS>",
                           "</E>",
                           "<E/>"};
    std::ifstream file(std::filesystem::path(QOR_SOURCE_DIR) / "fuzz" / "corpus" / "effects_file" /
                       "presets.xml");
    std::ostringstream read;
    read << file.rdbuf();
    const std::string seed = read.str();
    ASSERT_FALSE(seed.empty()) << "fuzz/corpus/effects_file holds the seed";
    for (const char* number : {"", "0", "-1", "32767", "-32768", "65535", "1e40"}) {
        std::string text = seed;
        for (size_t at = text.find("=\"2"); *number && at != std::string::npos;
             at = text.find("=\"2", at + 1))
            text.replace(at + 2, text.find('"', at + 2) - at - 2, number);
        PlendraFuzz::effectsFileOne(pm, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    pm.tessaroPreProgrammedLayers.clear();
    std::mt19937 random(20261227);
    for (int run = 0; run < 200; ++run) {
        std::string text = "<R>";
        for (int n = int(random() % 60); n > 0; --n) text += parts[random() % std::size(parts)];
        text += "</R>";
        PlendraFuzz::effectsFileOne(pm, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // Many whole presets, kept across reads until the cap.
    std::string full = "<R>";
    for (int i = 0; i < 700; ++i)
        full += R"(<E ORBTLTYPE="1" ORBTLDURATION="1" ORBTLSTARTTIME="0" ORBTLFADEIN="0" )"
                R"(ORBTLFADEOUT="0" ORBTLSPEED="1"><ORBTLPARAMS/></E>)";
    full += "</R>";
    if (full.size() % 2 == 0) full += ' ';  // an odd length keeps the list
    for (int i = 0; i < 2; ++i)
        PlendraFuzz::effectsFileOne(pm, reinterpret_cast<const uint8_t*>(full.data()), full.size());
    EXPECT_EQ(pm.tessaroPreProgrammedLayers.size(), Plendra::XMLUtils::kMaxPresets);
    pm.tessaroPreProgrammedLayers.clear();
}

}  // namespace
