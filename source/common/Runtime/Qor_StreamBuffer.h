#pragma once

#include <cstdint>
#include <streambuf>
#include <vector>

// Read-only stream buffer over a block of memory it does not own; the block must
// outlive the buffer and stay unchanged.
class Qor_StreamBuffer : public std::streambuf {
public:
    Qor_StreamBuffer();
    Qor_StreamBuffer(const char* begin, const char* end);
    Qor_StreamBuffer(const unsigned char* begin, const unsigned char* end);
    Qor_StreamBuffer(const char* data, uint64_t length);
    Qor_StreamBuffer(const unsigned char* data, uint64_t length);
    explicit Qor_StreamBuffer(const std::vector<unsigned char>& data);
    ~Qor_StreamBuffer() override;

protected:
    // Relative seeks; a target outside the block fails and leaves the position.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode mode = std::ios_base::in |
                                                    std::ios_base::out) override;
};
