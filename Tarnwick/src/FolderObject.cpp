/*
 * Opens, lists and clears the entries of one folder, working afresh from path on each call with no
 * listing kept in between. getFile creates a missing file as an empty one, so asking for a file is
 * enough to make it. Clearing first checks that path lies inside the documents folder, since it
 * deletes whole subfolders too.
 */
#include "Tarnwick/FolderObject.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Diagnostics.h"
#include "Tarnwick/File.h"

namespace Tarnwick {

std::shared_ptr<FileObject> FolderObject::getFile(const std::string& name) {
    if (!isSafeName(name)) {
        printLine("Refused file name: " + name.substr(0, name.find('\0')));
        return nullptr;
    }
    std::string filePath = path + "/" + name;
    File file(filePath);
    if (!file.exist()) {
        // Mode "wb" would empty an existing file, hence the check before it. If the file cannot be
        // made, the object is returned all the same.
        FILE* f = std::fopen(filePath.c_str(), "wb");
        if (f) std::fclose(f);
    }
    return std::make_shared<FileObject>(filePath);
}

std::vector<std::shared_ptr<FileObject>> FolderObject::enumerateFiles() const {
    std::vector<std::shared_ptr<FileObject>> files;
    DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!dir) return files;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        files.push_back(std::make_shared<FileObject>(path + "/" + name));
    }
    ::closedir(dir);
    return files;
}

void FolderObject::removeAllFile() {
    if (!isInsideFolder(path, File::getDocumentsDirectory())) {
        printLine("Refused to clear a folder outside the documents folder: " + path);
        return;
    }
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        printLine("Error reading directory");
        return;
    }
    // Names are gathered first so that nothing is deleted while readdir is still walking the
    // folder.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "temp") continue;
        names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        // One entry that cannot be removed is reported through this code instead of an exception,
        // and the loop goes on to the rest.
        std::error_code error;
        // remove_all takes a link away without following it.
        std::filesystem::remove_all(path + "/" + name, error);
        if (error) printLine("Error during deleting file");
    }
}

}  // namespace Tarnwick
