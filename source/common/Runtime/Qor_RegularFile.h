#pragma once

#include <cstdint>
#include <string>

// A file chosen from outside, opened for reading only when it is a regular file of a bounded
// size. It is checked on the opened descriptor, so the file read is the file checked, and
// opened without waiting: opening a pipe for reading waits for a writer, which would hold the
// caller for good, and a device could be endless.
class Qor_RegularFile {
public:
    enum class Opened { Ok, CannotOpen, NotAFile, TooLarge };

    explicit Qor_RegularFile(const std::string& path);
    ~Qor_RegularFile();
    Qor_RegularFile(const Qor_RegularFile&) = delete;
    Qor_RegularFile& operator=(const Qor_RegularFile&) = delete;

    Opened open(uint64_t maxBytes);
    // The opened file's descriptor and size; the descriptor stays this object's.
    int descriptor() const { return _fd; }
    uint64_t size() const { return _size; }
    // The whole opened file; false when it could not be read to its end.
    bool readAll(std::string& bytes);

private:
    std::string _path;
    int _fd = -1;
    uint64_t _size = 0;
};
