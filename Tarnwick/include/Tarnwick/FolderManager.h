#pragma once

#include <memory>
#include <string>

#include "Tarnwick/FolderObject.h"

namespace Tarnwick {

// Hands out folders of the documents folder.
class FolderManager {
public:
    static FolderManager& sharedInstance();

    // The folder of that name in the documents folder, made when missing;
    // nothing for an empty name or one holding "/", ".." or NUL.
    std::shared_ptr<FolderObject> getFolder(const std::string& name);

private:
    FolderManager() = default;
};

}  // namespace Tarnwick
