/*
 * Converts the stored pixels to palette indexes and writes whole BMP files. Saving to a path first
 * saves to a memory stream, and the file is touched only if that succeeds. The stream form runs
 * its export twice, once without a buffer to learn the size and once to fill it, then writes
 * headers, palette and rows. Index and palette entry are computed by two separate functions that
 * must agree on the bit layout.
 */
#include <cstring>
#include <memory>
#include <new>
#include <sstream>

#include "Graphics/Qor_Bitmap.h"
#include "Runtime/Qor_FileReplace.h"

namespace {
// The fixed palettes: 4 bits keep 2 bits of red and 1 of green and blue,
// 8 bits keep 3 bits of red and green and 2 of blue.
uint8_t paletteIndex(const _RGBA& p, uint32_t bitCount) {
    // Red takes bits 0-1, green bit 2, blue bit 3; alpha is dropped. Red 200, green 100, blue 255
    // give 3 | 0 | 8 = 11.
    if (bitCount == 4)
        return static_cast<uint8_t>((p.Red >> 6) | (p.Green >> 7) << 2 | (p.Blue >> 7) << 3);
    // Red takes bits 0-2, green bits 3-5, blue bits 6-7. The same colour gives 6 | 24 | 192 = 222.
    return static_cast<uint8_t>((p.Red >> 5) | (p.Green >> 5) << 3 | (p.Blue >> 6) << 6);
}

uint8_t entryChannel(uint32_t field, uint32_t shift) {
    // Fills the low bits with ones so that the highest field reaches 255, while 0 stays 0. Field 6
    // with shift 5 gives 192 | 31 = 223.
    return field == 0 ? 0 : static_cast<uint8_t>(field << shift | ((1u << shift) - 1));
}

_BGRA paletteEntry(uint32_t index, uint32_t bitCount) {
    // Undoes paletteIndex: index 11 gives blue 255, green 0, red 255. A change of layout in one
    // function needs the same change in the other.
    if (bitCount == 4)
        return _BGRA{entryChannel(index >> 3 & 1, 7), entryChannel(index >> 2 & 1, 7),
                     entryChannel(index & 3, 6), 255};
    return _BGRA{entryChannel(index >> 6 & 3, 6), entryChannel(index >> 3 & 7, 5),
                 entryChannel(index & 7, 5), 255};
}

// Low byte first whatever the host, matching le32 on the loading side.
void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
}  // namespace

bool Qor_Bitmap::GetBitsWithPalette(void* buffer, uint32_t& size, uint32_t bitCount,
                                    _BGRA*& palette, uint32_t& paletteSize, bool optimalPalette,
                                    bool padRows) const {
    if (bitCount != 4 && bitCount != 8) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "palette exports are 4 or 8 bits");
        return false;
    }
    Layout layout;
    const int step = pExportLayout(bitCount, padRows, buffer, size, layout);
    // Zero ends the call as a success without an export, which save relies on when it passes no
    // buffer; a negative step is a failure. Either way palette and paletteSize are left untouched.
    if (step <= 0) return step == 0;
    const uint64_t width = layout.width, rows = layout.rows, stride = layout.stride;
    const uint64_t needed = layout.needed;
    palette = nullptr;
    paletteSize = 0;
    if (!optimalPalette) {
        const uint32_t entries = 1u << bitCount;
        // Allocated with new[] and handed to the caller, who must release it with delete[].
        palette = new (std::nothrow) _BGRA[entries];
        if (!palette) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return false;
        }
        for (uint32_t i = 0; i < entries; ++i) palette[i] = paletteEntry(i, bitCount);
        paletteSize = entries;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    // Needed because 4-bit indexes are or-ed into their byte; it also gives row padding a fixed
    // value.
    std::memset(out, 0, needed);
    for (uint64_t y = 0; y < rows; ++y) {
        uint8_t* row = out + y * stride;
        const _RGBA* source = _pixels + y * width;
        for (uint64_t x = 0; x < width; ++x) {
            // At 4 bits the even pixel goes into the high half: indexes 11 and 2 make 0xB2, the
            // order pLoadPixels reads.
            const uint8_t index = paletteIndex(source[x], bitCount);
            if (bitCount == 8)
                row[x] = index;
            else
                row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
        }
    }
    size = static_cast<uint32_t>(needed);
    return true;
}

bool Qor_Bitmap::save(std::ostream& stream, uint32_t bitCount) const {
    uint32_t masks[4] = {};
    uint32_t compression = 0;
    switch (bitCount) {
        case 32:
            // Red lies in the lowest byte here, the reverse of a plain 32-bit BMP, so the file has
            // to carry masks.
            compression = 3, masks[0] = 0xff, masks[1] = 0xff00, masks[2] = 0xff0000,
            masks[3] = 0xff000000;
            break;
        case 24:
            // Puts blue in the first byte, the order a plain 24-bit file has, so no masks are
            // needed.
            masks[0] = 0xff0000, masks[1] = 0xff00, masks[2] = 0xff;
            break;
        case 16:
            // Green has 6 bits. Without masks a reader would take the 16 bits as 5-5-5.
            compression = 3, masks[0] = 0xf800, masks[1] = 0x7e0, masks[2] = 0x1f;
            break;
        case 8:
        case 4:
            break;
        default:
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                          "BMP files are saved at 4, 8, 16, 24 or 32 bits");
            return false;
    }
    const bool indexed = bitCount <= 8;
    uint32_t pixelBytes = 0;
    _BGRA* palette = nullptr;
    uint32_t paletteSize = 0;
    const bool sized =
        indexed
            ? GetBitsWithPalette(nullptr, pixelBytes, bitCount, palette, paletteSize, false, true)
            : getBits(nullptr, pixelBytes, masks[0], masks[1], masks[2], masks[3], true);
    // Four bytes for each of 2^bitCount entries: 64 at 4 bits, 1024 at 8 bits.
    const uint32_t paletteBytes = indexed ? (4u << bitCount) : 0;
    // The file's size field has 32 bits. Subtracting on the right cannot wrap, whereas adding to
    // pixelBytes could; at 8 bits the limit is 4294966149.
    if (!sized || pixelBytes > 0xFFFFFFFFu - 122 - paletteBytes) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "picture too large for a BMP file");
        return false;
    }
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[pixelBytes ? pixelBytes : 1]);
    if (!pixels) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    // An empty picture skips the export and is written as headers, plus a palette if indexed.
    if (pixelBytes) {
        const bool exported = indexed ? GetBitsWithPalette(pixels.get(), pixelBytes, bitCount,
                                                           palette, paletteSize, false, true)
                                      : getBits(pixels.get(), pixelBytes, masks[0], masks[1],
                                                masks[2], masks[3], true);
        if (!exported) return false;
    }
    // Takes over the array from GetBitsWithPalette, so every return from here on frees it.
    std::unique_ptr<_BGRA[]> ownedPalette(palette);

    uint8_t file[kFileHeaderSize] = {'B', 'M'};
    // 122 bytes of headers come before the palette. A 2 by 2 picture at 8 bits has 8 pixel bytes:
    // size 1154, pixel offset 1146.
    put32(file + 2, 122 + paletteBytes + pixelBytes);
    put32(file + 10, 122 + paletteBytes);
    // Based on the pixels held, so a bitmap without any is written as 0 by 0 whatever its header
    // says.
    const uint32_t width = _pixelCount ? getWidth() : 0;
    const uint32_t height = width ? _pixelCount / width : 0;
    uint8_t info[kInfoHeaderSize] = {};
    put32(info, kInfoHeaderSize);
    put32(info + 4, width);
    put32(info + 8, height);
    info[12] = 1;
    info[14] = static_cast<uint8_t>(bitCount);
    put32(info + 16, compression);
    put32(info + 20, pixelBytes);
    put32(info + 24, 3780);
    put32(info + 28, 3780);
    // Only a masked file carries masks; a 24-bit file leaves those fields 0.
    if (compression == 3)
        for (int i = 0; i < 4; ++i) put32(info + 40 + 4 * i, masks[i]);

    stream.write(reinterpret_cast<const char*>(file), sizeof file);
    stream.write(reinterpret_cast<const char*>(info), sizeof info);
    if (indexed) {
        for (uint32_t i = 0; i < (1u << bitCount); ++i) {
            // The export returns no palette for an empty picture; the entries are then computed
            // here, with the same result.
            const _BGRA entry = ownedPalette ? ownedPalette[i] : paletteEntry(i, bitCount);
            stream.write(reinterpret_cast<const char*>(&entry), sizeof entry);
        }
    }
    // The file is bottom-up: a top-down store is written in reverse row order
    // so that the positive height keeps the picture upright.
    const uint32_t stride = height ? pixelBytes / height : 0;
    for (uint32_t i = 0; i < height; ++i) {
        // With three inverted rows the order is 2, 1, 0.
        const uint32_t row = isHeightInverted() ? height - 1 - i : i;
        stream.write(
            reinterpret_cast<const char*>(pixels.get()) + static_cast<uint64_t>(row) * stride,
            stride);
    }
    // A failed write leaves the stream in a fail state, so one check after the last write covers
    // them all.
    if (!stream) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "cannot write the BMP file");
        return false;
    }
    return true;
}

bool Qor_Bitmap::save(const std::string& path, uint32_t bitCount) const {
    // The picture is made whole in memory, then replaces the file whole: a disk that fills or
    // fails part-way, or a bit count refused, leaves the file as it was.
    std::ostringstream picture;
    if (!save(picture, bitCount)) return false;
    const std::string bytes = picture.str();
    return Qor_FileReplace::replace(path, bytes.data(), bytes.size());
}
