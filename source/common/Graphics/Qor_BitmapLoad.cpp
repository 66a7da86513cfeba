/*
 * Reads a BMP picture from a path, a byte vector or a stream into the bitmap's pixel store. The
 * path and vector forms wrap their bytes in a string stream and hand over to the stream form,
 * which checks the headers, reads the palette, allocates the pixels and then picks a decoder by
 * compression. Both decoders take sizes from the stored headers and write rows in file order, so
 * they depend on the checks and the allocation made before them. The pixel limit is shared by the
 * whole process.
 */
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "Graphics/Qor_Bitmap.h"
#include "Graphics/Qor_BitmapChannels.h"
#include "Runtime/Qor_RegularFile.h"

namespace {
// Screens are small; a header asking for more is hostile or broken.
std::atomic<uint64_t> maximumLoadPixels{16u * 1024u * 1024u};

// Built byte by byte, so the result does not depend on the host's byte order: 28 00 00 00 gives
// 40. The casts come before the shifts because a promoted int could overflow at << 24.
uint32_t le32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Returns 0 for direct-colour depths, which makes the palette loop in Load read nothing.
uint32_t paletteMaximum(uint32_t bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

// Reads up to count bytes; what the stream lacks stays zero. False once the stream is exhausted.
bool readSome(std::istream& stream, uint8_t* buffer, size_t count) {
    // A short read also sets the stream's fail state, so a caller that wants to seek or read
    // further must clear it first.
    stream.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    const auto got = static_cast<size_t>(stream.gcount());
    if (got < count) std::memset(buffer + got, 0, count - got);
    return got == count;
}
}  // namespace

// Applies to the whole process; Load reads the value anew at each call.
void Qor_Bitmap::setMaximumLoadPixelCount(uint64_t count) { maximumLoadPixels = count; }
uint64_t Qor_Bitmap::getMaximumLoadPixelCount() { return maximumLoadPixels; }

// A regular file only (Qor_RegularFile): a pipe chosen as the picture would hold the caller for
// good. A file larger than any picture within the pixel bound could need is not read into
// memory.
bool Qor_Bitmap::Load(const std::string& path) {
    // The old picture goes before the file is opened, so a path that cannot be opened still leaves
    // the bitmap empty.
    Dispose();
    // Headers and palette, then at most 7 bytes a pixel (32-bit rows with their padding).
    const uint64_t cap = maximumLoadPixels;
    // Saturates instead of wrapping for a huge limit. The default of 16777216 pixels gives
    // 134283264 bytes.
    const uint64_t bound = cap > (UINT64_MAX - 65536) / 8 ? UINT64_MAX : cap * 8 + 65536;
    Qor_RegularFile file(path);
    std::string bytes;
    switch (file.open(bound)) {
        case Qor_RegularFile::Opened::CannotOpen:
            QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(errno ? errno : ENOENT));
            return false;
        case Qor_RegularFile::Opened::NotAFile:
            QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, path + " is not a file");
            return false;
        case Qor_RegularFile::Opened::TooLarge:
            QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "BMP file is too large: " + path);
            return false;
        case Qor_RegularFile::Opened::Ok:
            file.readAll(bytes);  // a cut read loads as a truncated file
            break;
    }
    std::istringstream stream(std::move(bytes), std::ios::binary);
    return Load(stream);
}

bool Qor_Bitmap::Load(const std::vector<unsigned char>& bytes) {
    // Built from an iterator pair, so zero bytes inside the picture are kept.
    std::istringstream stream(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    return Load(stream);
}

bool Qor_Bitmap::Load(std::istream& stream) {
    // Checked before Dispose: an unreadable stream leaves the current picture as it was.
    if (!stream.good()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "bitmap stream is not readable");
        return false;
    }
    Dispose();
    // A refused file leaves an empty bitmap, not headers without pixels.
    auto formatError = [this](const char* message) {
        Dispose();
        QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, message);
        return false;
    };
    // Offsets in the file are taken from where the image starts in the stream.
    std::streamoff base = stream.tellg();
    if (base < 0) base = 0;
    // Stays -1 when the stream cannot seek to its end; the offset check further down is then
    // skipped.
    std::streamoff end = -1;
    if (stream.seekg(0, std::ios::end)) end = stream.tellg() - base;
    // A failed seek would otherwise make the header reads below fail too.
    stream.clear();
    stream.seekg(base);

    if (!readSome(stream, _fileHeader, kFileHeaderSize))
        return formatError("BMP file header is truncated");
    if (_fileHeader[0] != 'B' || _fileHeader[1] != 'M') return formatError("not a BMP file");

    // Asks for the largest header known here. A small file may end sooner, which is why the count
    // is kept and the fail state cleared.
    stream.read(reinterpret_cast<char*>(_infoHeader), kInfoHeaderSize);
    const auto got = static_cast<uint32_t>(stream.gcount());
    stream.clear();
    // With fewer than 4 bytes the size field itself is incomplete; 0 sends it to the refusal
    // below.
    const uint32_t headerSize = got >= 4 ? le32(_infoHeader) : 0;
    if (headerSize < 40) return formatError("unsupported BMP info header");
    if (got < std::min(headerSize, kInfoHeaderSize))
        return formatError("BMP info header is truncated");
    // Bytes past a short header belong to the file's next parts: only the three
    // channel masks of a 40-byte header with masks are taken from them.
    const uint32_t keep = (headerSize < 52 && getCompression() == 3) ? 52 : headerSize;
    if (keep < kInfoHeaderSize) std::memset(_infoHeader + keep, 0, kInfoHeaderSize - keep);

    const uint32_t pixelOffset = le32(_fileHeader + 10);
    if (end >= 0 &&
        (kFileHeaderSize + static_cast<uint64_t>(headerSize) > static_cast<uint64_t>(end) ||
         pixelOffset > static_cast<uint64_t>(end)))
        return formatError("BMP offsets lie past the end of the file");

    // Each side on its own too: a picture with no rows still sizes its row buffer by its width.
    const uint64_t cap = maximumLoadPixels;
    // Held in 64 bits so that the product below is not cut to 32.
    const uint64_t width = getWidth();
    const uint64_t height = getHeight();
    if (width > cap || height > cap || width * height > cap)
        return formatError("BMP image is too large");
    // A 32-bit row of as many pixels as the limit allows is exactly cap * 4 bytes, so this catches
    // an oversized bit count combined with an acceptable width.
    if ((width * getBitCount() + 7) / 8 > cap * 4) return formatError("BMP rows are too long");

    stream.seekg(base + static_cast<std::streamoff>(kFileHeaderSize + headerSize));
    _RGBA palette[256] = {};
    const uint32_t maximum = paletteMaximum(getBitCount());
    // A count of 0 means a full palette. At 8 bits, 0 and 300 both become 256, while 16 reads 16
    // entries and leaves the others zero.
    uint32_t entries = pInfoHeader(32, 4);
    if (entries == 0 || entries > maximum) entries = maximum;
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t bgra[4];
        if (!readSome(stream, bgra, 4)) break;
        // The file holds blue, green, red, alpha; the store wants red first.
        palette[i] = _RGBA{bgra[2], bgra[1], bgra[0], bgra[3]};
    }
    // A palette cut short leaves the fail state set, and the seek to the pixels would then fail.
    stream.clear();

    if (!pAllocate(width, height)) {
        Dispose();
        return false;
    }
    if (!stream.seekg(base + static_cast<std::streamoff>(pixelOffset)))
        return formatError("cannot reach the BMP pixel data");
    switch (getCompression()) {
        case 0:
        case 3:
            return pLoadPixels(stream, palette);
        case 1:
            return pLoadRunLength8(stream, palette, base);
        case 2:
            Dispose();
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                          "4-bit run-length BMP images are not supported");
            return false;
        default:
            return true;  // other encodings: pixels stay blank
    }
}

bool Qor_Bitmap::pLoadPixels(std::istream& stream, const _RGBA* palette) {
    // Rows land in the store in file order; nothing is flipped here.
    const uint32_t bitCount = getBitCount();
    const bool masked = getCompression() == 3;
    const bool known = masked ? (bitCount == 16 || bitCount == 32)
                              : (bitCount == 1 || bitCount == 4 || bitCount == 8 ||
                                 bitCount == 16 || bitCount == 24 || bitCount == 32);
    if (!known) return true;  // pixels stay blank
    const uint64_t width = getWidth();
    // Taken from the pixels really allocated, with a zero width kept away from the division.
    const uint64_t rows = width ? _pixelCount / width : 0;
    if (rows == 0) return true;
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 9 bytes, stored as 12.
    const uint64_t rowBytes = ((width * bitCount + 7) / 8 + 3) / 4 * 4;
    std::vector<uint8_t> row(rowBytes);
    const uint32_t red = pInfoHeader(40, 4), green = pInfoHeader(44, 4), blue = pInfoHeader(48, 4),
                   alpha = pInfoHeader(52, 4);
    for (uint64_t y = 0; y < rows; ++y) {
        // A partly read row is still decoded. Its missing bytes are zero, which in an indexed
        // picture means palette entry 0.
        const bool complete = readSome(stream, row.data(), row.size());
        _RGBA* out = _pixels + y * width;
        for (uint64_t x = 0; x < width; ++x) {
            // Masked files go to case 0, so their 16 and 32 bits are not taken for the fixed
            // layouts below.
            switch (masked ? 0 : bitCount) {
                case 0: {
                    const uint8_t* p = row.data() + x * (bitCount / 8);
                    const uint32_t v =
                        bitCount == 16 ? static_cast<uint32_t>(p[0] | p[1] << 8) : le32(p);
                    out[x] = Qor_BitmapChannels::unpackPixel(v, red, green, blue, alpha);
                    break;
                }
                case 1:
                    // The leftmost pixel sits in the highest bit, so x = 0 shifts by 7.
                    out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    // The even pixel is the high half: byte 0x3A gives entries 3 and 10.
                    out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15];
                    break;
                case 8:
                    out[x] = palette[row[x]];
                    break;
                case 16: {
                    // Five bits a channel with the top bit ignored. The shift leaves the low bits
                    // 0, so a full 31 becomes 248, not 255.
                    const uint32_t v = row[2 * x] | row[2 * x + 1] << 8;
                    out[x] = _RGBA{static_cast<uint8_t>(((v >> 10) & 31) << 3),
                                   static_cast<uint8_t>(((v >> 5) & 31) << 3),
                                   static_cast<uint8_t>((v & 31) << 3), 255};
                    break;
                }
                case 24:
                    out[x] = _RGBA{row[3 * x + 2], row[3 * x + 1], row[3 * x], 255};
                    break;
                case 32:
                    // The fourth byte is taken as alpha as it stands, so a file with zeros there
                    // loads with alpha 0.
                    out[x] = _RGBA{row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]};
                    break;
            }
        }
        if (!complete) break;  // a truncated file leaves the rest blank
    }
    return true;
}

bool Qor_Bitmap::pLoadRunLength8(std::istream& stream, const _RGBA* palette, int64_t base) {
    const int64_t width = getWidth();
    const int64_t height = getHeight();
    int64_t x = 0;
    int64_t y = 0;
    // Clips each pixel on its own. A run past the right edge is dropped, not wrapped into the next
    // row, and x keeps growing until an end-of-line code resets it.
    auto put = [&](int64_t column, uint8_t index) {
        if (column >= 0 && column < width && y >= 0 && y < height)
            _pixels[y * width + column] = palette[index];
    };
    uint8_t pair[2];
    while (readSome(stream, pair, 2)) {
        if (pair[0] != 0) {
            // A repeated run: 05 02 paints five pixels with palette entry 2.
            for (int64_t i = 0; i < pair[0]; ++i) put(x + i, pair[1]);
            x += pair[0];
        } else if (pair[1] == 0) {
            // 00 00 ends the row, 00 01 ends the picture and 00 02 moves the position; pixels
            // passed over keep their allocated value.
            x = 0;
            ++y;
        } else if (pair[1] == 1) {
            break;
        } else if (pair[1] == 2) {
            uint8_t delta[2];
            if (!readSome(stream, delta, 2)) break;
            x += delta[0];
            y += delta[1];
        } else {
            // Large enough for the longest literal run, whose length is a single byte from 3 to
            // 255.
            uint8_t indexes[255];
            const bool complete = readSome(stream, indexes, pair[1]);
            for (int64_t i = 0; i < pair[1]; ++i) put(x + i, indexes[i]);
            x += pair[1];
            if (!complete) break;
            // Literal runs end on a 16-bit boundary.
            if ((stream.tellg() - base) % 2 != 0) stream.ignore(1);
        }
    }
    return true;
}
