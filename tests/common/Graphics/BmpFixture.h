/*
 * Turns a plain description of a picture into the bytes of a BMP file, so tests can state headers,
 * palette and rows exactly, including ones a loader should refuse. makeBmp lays out the file
 * header, info header, masks, palette and pixels in that order and fills the number fields through
 * putLe. Nothing is checked or padded here.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Builds BMP files byte by byte, independently of the library's writer.
struct BmpSpec {
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks = {};   // written right after the info header fields
    std::vector<uint8_t> palette = {};  // BGRA entries
    std::vector<uint8_t> pixels = {};   // already padded rows
    int64_t pixelOffset = -1;           // -1: right after the palette
};

// Overwrites bytes in place, lowest first: the value 54 in four bytes becomes 36 00 00 00 in hex.
// The vector must already reach at + bytes, as it is not grown.
inline void putLe(std::vector<uint8_t>& out, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline std::vector<uint8_t> makeBmp(const BmpSpec& spec) {
    const size_t header = 14 + spec.headerSize;
    // A 40-byte header ends at byte 54, so masks follow it and push the palette and pixels back:
    // three masks move the offset from 54 to 66. In a 108-byte header the same position lies
    // inside the header and adds nothing.
    const size_t maskBytes = spec.headerSize == 40 ? spec.masks.size() * 4 : 0;
    const size_t offset = spec.pixelOffset >= 0 ? static_cast<size_t>(spec.pixelOffset)
                                                : header + maskBytes + spec.palette.size();
    std::vector<uint8_t> out(std::max(offset, header + maskBytes + spec.palette.size()));
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, offset + spec.pixels.size(), 4);
    putLe(out, 10, offset, 4);
    putLe(out, 14, spec.headerSize, 4);
    putLe(out, 18, static_cast<uint32_t>(spec.width), 4);
    putLe(out, 22, static_cast<uint32_t>(spec.height), 4);
    putLe(out, 26, 1, 2);
    putLe(out, 28, spec.bitCount, 2);
    putLe(out, 30, spec.compression, 4);
    putLe(out, 34, spec.pixels.size(), 4);
    putLe(out, 46, spec.colorsUsed, 4);
    for (size_t i = 0; i < spec.masks.size(); ++i) putLe(out, 54 + 4 * i, spec.masks[i], 4);
    std::copy(spec.palette.begin(), spec.palette.end(), out.begin() + header + maskBytes);
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    return out;
}

// A readable four-byte colour in failure messages.
inline std::string rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
           std::to_string(a);
}
