/*
 * Turns keys into text through an installed translator. A key in the table has its text made by
 * the first request and kept, so a translator set later changes only texts not yet asked for.
 * Other keys reach the translator on each call.
 */
#include "Ground/LocalizedTexts.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Plendra {
namespace {

std::mutex& translatorMutex() {
    static std::mutex mutex;
    return mutex;
}

TextTranslator& translator() {
    static TextTranslator installed;
    return installed;
}

struct CachedText {
    std::once_flag once;
    std::string text;
};

struct TextCache {
    std::unordered_map<std::string_view, size_t> index;
    // A fixed array, since a once_flag can be neither copied nor moved.
    std::unique_ptr<CachedText[]> texts;
};

TextCache& cache() {
    static TextCache made = [] {
        TextCache c;
        const auto& table = textTable();
        c.texts = std::make_unique<CachedText[]>(table.size());
        for (size_t i = 0; i < table.size(); ++i) c.index.emplace(table[i].key, i);
        return c;
    }();
    return made;
}

}  // namespace

void setTextTranslator(TextTranslator installed) {
    std::lock_guard<std::mutex> lock(translatorMutex());
    translator() = std::move(installed);
}

std::string lookUpText(const char* key, const char* comment) {
    TextTranslator current;
    {
        // Copied under the lock and called outside it, so a translator may itself set another.
        std::lock_guard<std::mutex> lock(translatorMutex());
        current = translator();
    }
    if (!current) return key;
    return current(key, comment);
}

const std::string& localizedText(std::string_view key) {
    auto& c = cache();
    const auto found = c.index.find(key);
    if (found == c.index.end()) {
        // Rare: a key outside the table. Kept per thread so the reference stays valid.
        thread_local std::string uncached;
        uncached = lookUpText(std::string(key).c_str());
        return uncached;
    }
    CachedText& entry = c.texts[found->second];
    const TextEntry& row = textTable()[found->second];
    // If the translator throws, the flag stays unset and the next request tries again.
    std::call_once(entry.once, [&] { entry.text = lookUpText(row.key, row.comment); });
    return entry.text;
}

}  // namespace Plendra
