/*
 * Stores written files in a map by path and notes write order and progress reports in two lists
 * that getWriteOrder and getProgress expose. Writing a path again replaces its bytes but adds a
 * second entry to the order.
 */
#include "Qor_MemoryWriter.h"

#include <istream>
#include <iterator>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_String.h"

Qor_MemoryWriter::Qor_MemoryWriter() = default;
Qor_MemoryWriter::~Qor_MemoryWriter() = default;

bool Qor_MemoryWriter::writeFile(const std::string& path, std::istream& stream, uint64_t size) {
    // Counts down to one failure: after failWriteAt(2) two writes pass, the third fails, and the
    // counter rests at -1, so later writes pass again.
    if (_failAt >= 0 && _failAt-- == 0) {
        QOR_SET_ERROR(Qor_Error_FileDoesNotExist, "Cannot write " + path);
        return false;
    }
    std::vector<unsigned char> bytes;
    // Size 0 means the length is not known, so the stream is read to its end.
    if (size == 0) {
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } else {
        bytes.resize(size);
        stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
        if (uint64_t(stream.gcount()) != size) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Stream shorter than announced: " + path);
            return false;
        }
    }
    _files[path] = std::move(bytes);
    _order.push_back(path);
    return true;
}

void Qor_MemoryWriter::emitWritingProgress(uint32_t index, uint32_t count,
                                           const Qor_WString& text) {
    _progress.push_back({index, count, text});
}

const std::vector<unsigned char>& Qor_MemoryWriter::getFile(const std::string& path) const {
    auto it = _files.find(path);
    return it == _files.end() ? Qor_EmptyByteArray : it->second;
}

void Qor_MemoryWriter::clear() {
    _files.clear();
    _order.clear();
    _progress.clear();
}
