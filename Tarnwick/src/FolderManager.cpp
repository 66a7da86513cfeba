/*
 * Hands out folders by name under the documents folder, creating a missing one on request; a
 * refused name gives null, while a failed mkdir still gives an object, so a non-null result does
 * not prove that the folder exists.
 */
#include "Tarnwick/FolderManager.h"

#include <sys/stat.h>

#include "Diagnostics.h"
#include "Tarnwick/File.h"

namespace Tarnwick {

FolderManager& FolderManager::sharedInstance() {
    static auto* instance = new FolderManager();
    return *instance;
}

std::shared_ptr<FolderObject> FolderManager::getFolder(const std::string& name) {
    if (!isSafeName(name)) {
        printLine("Refused folder name: " + name.substr(0, name.find('\0')));
        return nullptr;
    }
    std::string folder = File::getDocumentsDirectory() + "/" + name;
    if (!File(folder).isDirectory()) ::mkdir(folder.c_str(), 0755);  // a failure is ignored
    return std::make_shared<FolderObject>(folder);
}

}  // namespace Tarnwick
