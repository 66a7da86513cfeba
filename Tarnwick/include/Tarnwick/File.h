#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

// A path with file and folder operations. Failures come back as results
// (false, empty bytes, "Error read file") with a line on the standard output.
class File {
public:
    // A text starting with "file://" keeps what follows its first six
    // characters, so "file:///a/b" gives "//a/b".
    explicit File(const std::string& pathName);

    static std::string getDocumentsDirectory();
    static std::string getDocumentsDirectoryURL();  // "file://" + the folder
    static std::shared_ptr<File> getDefaultFolder();

    bool createNewFile();
    bool createDirectory();
    const std::string& getPath() const { return m_path; }
    // The path with repeated slashes, "." and ".." folded: two spellings of one
    // file give one key.
    std::string getNormalizedPath() const;
    std::string getName() const;
    bool isFile() const;
    bool isDirectory() const;
    std::vector<std::shared_ptr<File>> listFiles() const;
    std::string readContent() const;
    bool delete_();
    Bytes readByteContent() const;
    // The whole of a regular file; false for what cannot be read to its end or is no regular
    // file (a pipe, a folder, a device), which is never waited on.
    bool readAllBytes(Bytes& bytes) const;
    std::string readContentWithEncoding(StringEncoding encoding) const;
    bool writeDataContent(const Bytes& data);
    // The whole content or none; on failure `error`, when given, names the file and the reason.
    bool writeDataContent(const void* data, std::size_t size, std::string* error = nullptr);
    bool writeContent(const std::string& text);
    bool writeContentWithEncoding(const std::string& text, StringEncoding encoding);
    // True only when all `size` bytes (at least one) reached the file; an append that fails
    // part-way (a full disk) is taken back, leaving the file as it was.
    bool appendContent(const void* data, std::size_t size);
    bool appendString(const std::string& text, std::size_t size);
    // Copies a local file ("file://") or an http(s) resource into this file,
    // within the time-out and size limit of the settings; throws FileException
    // (DATA_IS_NULL) when the resource cannot be read.
    void writeContentFromURL(const std::string& url);
    void writeContentFromString(const std::string& base64);
    bool exist() const;
    bool rename(const std::string& newName);

    static std::string normalizePath(const std::string& path);

private:
    std::string m_path;
};

using FilePtr = std::shared_ptr<File>;

}  // namespace Tarnwick
