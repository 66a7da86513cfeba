#pragma once

#include <cstddef>
#include <string>

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

// A simpler file wrapper whose writes answer with texts.
class FileObject {
public:
    explicit FileObject(const std::string& pathName) : path(pathName) {}

    std::string path;

    bool isExist() const;
    const std::string& getPath() const { return path; }
    std::string readContent() const;
    Bytes readRawContent() const;
    std::string readContentWithEncoding(StringEncoding encoding) const;
    std::string writeContent(const std::string& text);  // "Success" or "Error write file"
    std::string writeContentWithEncoding(const std::string& text, StringEncoding encoding);
    // Appends whole or not at all, printing a failure (File::appendContent).
    void appendContent(const void* data, std::size_t size);
    bool deleteFile();
    // The three replace the file whole or not at all: a write that fails (a full disk) prints
    // its reason and leaves the file as it was.
    // Replace the file with `size` bytes.
    void newContent(const void* data, std::size_t size);
    // Replace the file with a block read as UTF-8 text (empty when it is not); the count is not
    // used.
    void newContent(const Bytes& block, std::size_t size);
    // Replace the file with a copy of `pathFile`, read `size` bytes at a time.
    void newContent(const std::string& pathFile, std::size_t size);
    Bytes decodeBMP555File() const;
    void appendString(const std::string& text, std::size_t size);
    bool exist() const { return isExist(); }
    std::string getFileName() const;
};

}  // namespace Tarnwick
