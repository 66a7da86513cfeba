#pragma once

#include <string>
#include <vector>

#include "Store/TessaroFileManager.h"

namespace Plendra {

class TessaroFixture;

// What the window says of fixture library files that could not be read: at start, on the
// add-fixture screen, and when a project holds fixtures of such a file.
class UnreadableLibraryTexts {
public:
    // One line a file: its name, why, and what cannot be done until it is read.
    // Then one line for each entry of the folder that no load reads.
    static std::string startNotice(const std::vector<UnreadableLibrary>& files,
                                   const std::vector<SkippedLibraryFile>& skipped = {});
    // The type's file could not be read: the add is refused.
    static std::string addRefused(const std::string& type, const std::string& reason);
    // The project's fixtures that cannot be drawn, named, under their library file.
    static std::string undrawnNotice(const std::vector<TessaroFixture*>& fixtures,
                                     const TessaroFileManager& files);
    static std::string fileName(const std::string& type) { return type + ".fyx2"; }
};

}  // namespace Plendra
