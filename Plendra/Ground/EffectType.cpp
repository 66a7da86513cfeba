/*
 * Keeps the effect kinds' names in one list ordered as the enum, so a kind's number serves as its
 * list index, its stored value and its place among all kinds. The lists are built on first use and
 * live on, which lets callers hold references to them.
 */
#include "Ground/EffectType.h"

#include <algorithm>

namespace Plendra::EffectTypes {

namespace {

const std::vector<std::string>& names() {
    static const std::vector<std::string> n{
        "Basic",       "Rainbow",     "Chaser", "Curve", "Sparkler", "Sweep", "Burst", "Butterfly",
        "Knightrider", "Random Fill", "Rain",   "Graph", "Bouncing", "Fire",  "Matrix"};
    return n;
}

std::string lower(std::string s) {
    // Changes only ASCII letters, whatever the locale; the unsigned parameter keeps bytes above
    // 127 from turning negative.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

}  // namespace

const std::vector<EffectType>& allTypes() {
    static const std::vector<EffectType> all = [] {
        std::vector<EffectType> t;
        // Relies on MATRIX being the last enumerator: a kind added after it would be missing here
        // and refused by fromStored().
        for (int i = 0; i <= int(EffectType::MATRIX); ++i) t.push_back(EffectType(i));
        return t;
    }();
    return all;
}

const std::string& name(EffectType type) { return names()[size_t(type)]; }

std::optional<EffectType> fromName(std::string_view name) {
    const auto& n = names();
    auto at = std::find(n.begin(), n.end(), name);
    if (at == n.end()) return std::nullopt;
    return EffectType(at - n.begin());
}

std::optional<EffectType> fromStored(int64_t index) {
    if (index < 0 || index >= int64_t(allTypes().size())) return std::nullopt;
    return allTypes()[size_t(index)];
}

int16_t storedIndex(EffectType type) { return int16_t(type); }

std::string imageName(int64_t storedType) {
    // The range test comes before the indexing, so any stored number is accepted: 2 gives
    // "chaser", 5 gives "matrix".
    if (storedType >= 0 && storedType <= int64_t(EffectType::SPARKLER))
        return lower(names()[size_t(storedType)]);
    return lower("Matrix");
}

}  // namespace Plendra::EffectTypes
