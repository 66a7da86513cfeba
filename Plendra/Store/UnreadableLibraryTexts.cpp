/*
 * Puts together the user's messages about fixture library files that could not be read or were
 * skipped. The start notice lists files up to a limit, the refusal answers a single add, and the
 * undrawn notice groups a project's fixtures by library file. They all derive the file name from
 * the fixture type in the same way.
 */
#include "Store/UnreadableLibraryTexts.h"

#include <map>
#include <string>

#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

std::string UnreadableLibraryTexts::startNotice(const std::vector<UnreadableLibrary>& files,
                                                const std::vector<SkippedLibraryFile>& skipped) {
    // A folder of many such entries would otherwise give a notice no window can show.
    constexpr size_t kShown = 20;
    std::string text;
    // Counts every entry of both lists, printed or not, so the limit is shared and the surplus is
    // known at the end: 15 unreadable and 10 skipped files give 20 lines and "And 5 more".
    size_t shown = 0;
    for (const auto& f : files)
        if (shown++ < kShown)
            text += "The fixture library file \"" + fileName(f.name) +
                    "\" could not be read: " + f.reason + ". " + f.name +
                    " fixtures cannot be added or drawn until it is read.\n";
    for (const auto& s : skipped) {
        if (shown++ >= kShown) continue;
        text += s.folder
                    ? "The fixture library folder \"" + s.file + "\" cannot be read: " + s.reason +
                          ". None of its fixture library files is loaded.\n"
                    : "\"" + s.file + "\" in the fixture library folder is not read: " + s.reason +
                          ".\n";
    }
    if (shown > kShown)
        text += "And " + std::to_string(shown - kShown) +
                " more files in the fixture library folder are not read.\n";
    // Each line above ends in a newline, and the last one is dropped here; with both lists empty
    // the text stays empty.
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
    // These maps sort by type, so `order` separately keeps the sequence of first appearance.
    std::map<std::string, std::string> names, reasons;
    for (const auto* f : fixtures) {
        // A fixture without a stored type is listed under RGB.
        const std::string type = f->type().value_or("RGB");
        // This test must come before `names[type]` below, which creates the entry and would hide
        // that the type is new.
        if (!names.count(type)) order.push_back(type);
        // The first non-empty reason found among a type's fixtures stands for the whole file.
        if (reasons[type].empty()) reasons[type] = files.undrawnReason(*f);
        std::string& list = names[type];
        // Two fixtures, the first in an area, become "Key (Stage), Fill"; an unnamed fixture goes
        // by its type.
        list += (list.empty() ? "" : ", ") + f->name().value_or(type);
        if (const auto* area = f->area()) list += " (" + area->name().value_or("") + ")";
    }
    std::string text = std::to_string(fixtures.size()) +
                       (fixtures.size() == 1 ? " fixture" : " fixtures") +
                       " of this project cannot be drawn until their fixture library file is "
                       "read:";
    for (const auto& type : order) {
        std::string reason = reasons[type];
        if (reason.empty()) reason = "it is not loaded";
        text += "\n\"" + fileName(type) + "\" (" + reason + "): " + names[type];
    }
    return text;
}

}  // namespace Plendra
