#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "StandAlone/Qor_Writer.h"

// Takes a show's files without storing them and adds up the room they take on a store
// that allocates in units of `unit` bytes (a FAT volume's cluster), so that a show that
// cannot fit is refused before the device is touched. A stream of unknown size is read to
// its end and put back where it was; one that cannot be put back is not counted.
class Qor_ShowSizeWriter : public Qor_Writer {
public:
    explicit Qor_ShowSizeWriter(uint64_t unit) : _unit(unit ? unit : 1) {}

    using Qor_Writer::writeFile;
    bool writeFile(const std::string& path, std::istream& stream, uint64_t size) override;

    uint64_t bytes() const { return _bytes; }
    unsigned files() const { return _files; }

private:
    uint64_t _unit;
    uint64_t _bytes = 0;
    unsigned _files = 0;
};
