#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Plendra {

// One text the app shows: the key is also the English wording; the comment is a
// note for translators and is never shown.
struct TextEntry {
    const char* key;
    const char* comment;
};

// The app's shared texts, in table order.
const std::vector<TextEntry>& textTable();

// How a key becomes the text of the current language: the views install the Qt
// translator; until then (and in tests) the key is the text.
using TextTranslator = std::function<std::string(const char* key, const char* comment)>;
void setTextTranslator(TextTranslator translator);

// The text of a key, looked up once on first use and the same string from then on;
// a key missing from the table is looked up on every call.
const std::string& localizedText(std::string_view key);
std::string lookUpText(const char* key, const char* comment = "");

}  // namespace Plendra
