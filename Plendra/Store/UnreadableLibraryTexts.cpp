#include "Store/UnreadableLibraryTexts.h"

#include <map>

#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

std::string UnreadableLibraryTexts::startNotice(const std::vector<UnreadableLibrary>& files,
                                                const std::vector<SkippedLibraryFile>& skipped) {
    std::string text;
    for (const auto& f : files)
        text += "The fixture library file \"" + fileName(f.name) +
                "\" could not be read: " + f.reason + ". " + f.name +
                " fixtures cannot be added or drawn until it is read.\n";
    for (const auto& s : skipped)
        text += "\"" + s.file + "\" in the fixture library folder is not read: " + s.reason + ".\n";
    if (!text.empty()) text.pop_back();
    return text;
}

std::string UnreadableLibraryTexts::addRefused(const std::string& type, const std::string& reason) {
    return "The fixture library file \"" + fileName(type) + "\" could not be read: " + reason +
           ". No " + type + " fixture was added.";
}

std::string UnreadableLibraryTexts::undrawnNotice(const std::vector<TessaroFixture*>& fixtures,
                                                  const TessaroFileManager& files) {
    // By file, in the order the fixtures come.
    std::vector<std::string> order;
    std::map<std::string, std::string> names;
    for (const auto* f : fixtures) {
        const std::string type = f->type().value_or("RGB");
        if (!names.count(type)) order.push_back(type);
        std::string& list = names[type];
        list += (list.empty() ? "" : ", ") + f->name().value_or(type);
        if (const auto* area = f->area()) list += " (" + area->name().value_or("") + ")";
    }
    std::string text = std::to_string(fixtures.size()) +
                       (fixtures.size() == 1 ? " fixture" : " fixtures") +
                       " of this project cannot be drawn until their fixture library file is "
                       "read:";
    for (const auto& type : order) {
        std::string reason = files.unreadableReason(type);
        if (reason.empty()) reason = "it is not loaded";
        text += "\n\"" + fileName(type) + "\" (" + reason + "): " + names[type];
    }
    return text;
}

}  // namespace Plendra
