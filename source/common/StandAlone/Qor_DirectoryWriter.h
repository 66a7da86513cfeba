#pragma once

#include <cstdint>
#include <string>

#include "StandAlone/Qor_Writer.h"

// A writer that stores each file in one folder. Names are single path components: a name
// with a separator or ".." is refused, so nothing is written outside the folder. A file replaces
// the one of its name whole, flushed to the disk, or not at all (Qor_FileReplace).
class Qor_DirectoryWriter : public Qor_Writer {
public:
    explicit Qor_DirectoryWriter(const std::string& directory);
    ~Qor_DirectoryWriter() override;

    using Qor_Writer::writeFile;
    bool writeFile(const std::string& path, std::istream& stream, uint64_t size) override;

    const std::string& getDirectory() const { return _directory; }

private:
    std::string _directory;
};
