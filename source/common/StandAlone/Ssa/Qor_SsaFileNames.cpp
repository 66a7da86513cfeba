/*
 * Builds the names of the show's files from an index and checks a foreign name against them. The
 * check calls the same builders the writer uses, so a changed pattern takes effect on both sides.
 */
#include "StandAlone/Ssa/Qor_SsaFileNames.h"

#include <algorithm>
#include <charconv>

#include "FatFs/Qor_FatNameCase.h"

std::string Qor_SsaFileNames::scene(uint64_t index, const char* extension) {
    return "Scene_" + std::to_string(index) + extension;
}

std::string Qor_SsaFileNames::page(uint64_t index) {
    return "page_" + std::to_string(index) + ".sdp2";
}

std::string Qor_SsaFileNames::zone(uint64_t index) {
    return "zone_" + std::to_string(index) + ".sdp2";
}

bool Qor_SsaFileNames::isOwn(const std::string& name) {
    const std::u16string key = Qor_FatNameCase::key(name);
    const auto same = [&key](const std::string& own) { return Qor_FatNameCase::key(own) == key; };
    for (const char* own :
         {Parameters, StaticParameters, ColorMap, TimeTriggers, AreaIni, Timestamp, Sync})
        if (same(own)) return true;
    // The indexed names hold their index as the first digits: rebuild each from them.
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // Takes the first run of digits only: "page_12.sdp2" gives 12, and the 2 of the extension is
    // not reached.
    const auto first = std::find_if(key.begin(), key.end(), digit);
    const auto last = std::find_if_not(first, key.end(), digit);
    if (first == last) return false;
    std::string digits;
    for (auto at = first; at != last; ++at) digits.push_back(char(*at));
    uint64_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // A run too long for 64 bits cannot come from an index, so such a name is not ours.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    for (const char* extension :
         {SceneValues, SceneStaticParameters, SceneParameters, ScenePicture})
        if (same(scene(index, extension))) return true;
    // Comparing the rebuilt name rejects leading zeros: "page_007.sdp2" gives 7, and "page_7.sdp2"
    // differs from it.
    return same(page(index)) || same(zone(index));
}
