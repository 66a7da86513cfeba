/*
 * Adds up file sizes rounded up to whole units, reading a stream to measure it when the size
 * passed is zero.
 */
#include "StandAlone/Interfaces/Qor_ShowSizeWriter.h"

#include <istream>

bool Qor_ShowSizeWriter::writeFile(const std::string&, std::istream& stream, uint64_t size) {
    ++_files;
    if (size == 0) {
        const std::streampos start = stream.tellg();
        if (start == std::streampos(-1)) return true;
        char chunk[4096];
        while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0)
            size += uint64_t(stream.gcount());
        // Reading to the end leaves failbit set, and seekg() would fail until it is cleared.
        stream.clear();
        stream.seekg(start);
    }
    // With a unit of 4096, 1 byte adds 4096, 4097 bytes add 8192 and 0 adds nothing.
    _bytes += (size + _unit - 1) / _unit * _unit;
    return true;
}
