#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tarnwick/FileObject.h"

namespace Tarnwick {

class FolderObject {
public:
    explicit FolderObject(const std::string& folderPath) : path(folderPath) {}

    std::string path;

    // The file of that name in the folder, made empty when missing; nothing
    // for a name that could step out of the folder.
    std::shared_ptr<FileObject> getFile(const std::string& name);
    std::vector<std::shared_ptr<FileObject>> enumerateFiles() const;
    // Removes every entry but "temp"; refuses a folder outside the documents
    // folder.
    void removeAllFile();
};

}  // namespace Tarnwick
