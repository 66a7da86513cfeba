#include "Runtime/Qor_StreamBuffer.h"

namespace {
char* mutableChars(const void* p) { return static_cast<char*>(const_cast<void*>(p)); }
}  // namespace

Qor_StreamBuffer::Qor_StreamBuffer() = default;

Qor_StreamBuffer::Qor_StreamBuffer(const char* begin, const char* end) {
    setg(mutableChars(begin), mutableChars(begin), mutableChars(end));
}

Qor_StreamBuffer::Qor_StreamBuffer(const unsigned char* begin, const unsigned char* end)
    : Qor_StreamBuffer(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end)) {}

Qor_StreamBuffer::Qor_StreamBuffer(const char* data, uint64_t length)
    : Qor_StreamBuffer(data, data + length) {}

Qor_StreamBuffer::Qor_StreamBuffer(const unsigned char* data, uint64_t length)
    : Qor_StreamBuffer(data, data + length) {}

Qor_StreamBuffer::Qor_StreamBuffer(const std::vector<unsigned char>& data)
    : Qor_StreamBuffer(data.data(), data.data() + data.size()) {}

Qor_StreamBuffer::~Qor_StreamBuffer() = default;

std::streambuf::pos_type Qor_StreamBuffer::seekoff(off_type offset,
                                                   std::ios_base::seekdir direction,
                                                   std::ios_base::openmode) {
    char* target = nullptr;
    if (direction == std::ios_base::cur)
        target = gptr() + offset;
    else if (direction == std::ios_base::end)
        target = egptr() + offset;
    else if (direction == std::ios_base::beg)
        target = eback() + offset;
    else
        return pos_type(off_type(-1));
    if (target < eback() || target > egptr()) return pos_type(off_type(-1));
    setg(eback(), target, egptr());
    return pos_type(target - eback());
}
