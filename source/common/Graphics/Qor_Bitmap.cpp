#include "Graphics/Qor_Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Graphics/Qor_BitmapChannels.h"

using namespace Qor_BitmapChannels;

uint32_t Qor_Bitmap::CColor::BitCountByMask(uint32_t mask) {
    return static_cast<uint32_t>(__builtin_popcount(mask));
}

uint32_t Qor_Bitmap::CColor::BitPositionByMask(uint32_t mask) {
    return mask == 0 ? 0 : static_cast<uint32_t>(__builtin_ctz(mask));
}

uint32_t Qor_Bitmap::CColor::ComponentByMask(uint32_t value, uint32_t mask) {
    return (value & mask) >> BitPositionByMask(mask);
}

uint32_t Qor_Bitmap::CColor::BitCountToMask(uint32_t bitCount) {
    return bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
}

uint32_t Qor_Bitmap::CColor::Convert(uint32_t value, uint32_t fromBits, uint32_t toBits) {
    if (fromBits > toBits) {
        const uint32_t shift = fromBits - toBits;
        return shift >= 32 ? 0 : value >> shift;
    }
    if (fromBits < toBits) {
        const uint32_t shift = toBits - fromBits;
        if (shift >= 32) return 0;
        const uint32_t result = value << shift;
        // Full scale stays full scale: 5-bit 31 becomes 8-bit 255.
        return result == 0 ? 0 : result | BitCountToMask(shift);
    }
    return value;
}

Qor_Bitmap::Qor_Bitmap() : Qor_Object("Qor_Bitmap") {}

Qor_Bitmap::Qor_Bitmap(const std::string& path) : Qor_Object("Qor_Bitmap") { Load(path); }

Qor_Bitmap::Qor_Bitmap(const std::vector<unsigned char>& bytes) : Qor_Object("Qor_Bitmap") {
    Load(bytes);
}

Qor_Bitmap::Qor_Bitmap(std::istream& stream) : Qor_Object("Qor_Bitmap") { Load(stream); }

Qor_Bitmap::Qor_Bitmap(const Qor_Bitmap& other) : Qor_Object(other) { *this = other; }

Qor_Bitmap& Qor_Bitmap::operator=(const Qor_Bitmap& other) {
    if (this == &other) return *this;
    Qor_Object::operator=(other);
    Dispose();
    if (other._pixelCount) {
        _pixels = new (std::nothrow) _RGBA[other._pixelCount];
        if (!_pixels) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return *this;
        }
        std::copy(other._pixels, other._pixels + other._pixelCount, _pixels);
        _pixelCount = other._pixelCount;
    }
    std::memcpy(_fileHeader, other._fileHeader, sizeof _fileHeader);
    std::memcpy(_infoHeader, other._infoHeader, sizeof _infoHeader);
    return *this;
}

Qor_Bitmap::~Qor_Bitmap() { Dispose(); }

void Qor_Bitmap::Dispose() {
    SafeDeleteAndNullArray(_pixels);
    _pixelCount = 0;
    std::memset(_fileHeader, 0, sizeof _fileHeader);
    std::memset(_infoHeader, 0, sizeof _infoHeader);
}

uint32_t Qor_Bitmap::pInfoHeader(uint32_t offset, uint32_t bytes) const {
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(_infoHeader[offset + i]) << (8 * i);
    return value;
}

void Qor_Bitmap::pSetInfoHeader(uint32_t offset, uint32_t value, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i)
        _infoHeader[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

namespace {
uint32_t absolute(uint32_t stored) {
    const int64_t value = static_cast<int32_t>(stored);
    return static_cast<uint32_t>(value < 0 ? -value : value);
}
}  // namespace

uint32_t Qor_Bitmap::getWidth() const { return absolute(pInfoHeader(4, 4)); }
uint32_t Qor_Bitmap::getHeight() const { return absolute(pInfoHeader(8, 4)); }
bool Qor_Bitmap::isWidthInverted() const { return static_cast<int32_t>(pInfoHeader(4, 4)) < 0; }
bool Qor_Bitmap::isHeightInverted() const { return static_cast<int32_t>(pInfoHeader(8, 4)) < 0; }
uint32_t Qor_Bitmap::getBitCount() const { return pInfoHeader(14, 2); }
uint32_t Qor_Bitmap::getCompression() const { return pInfoHeader(16, 4); }

bool Qor_Bitmap::pAllocate(uint64_t width, uint64_t height) {
    const uint64_t count = width * height;
    if (width > 0xFFFFFFFFu || height > 0xFFFFFFFFu || count > 0xFFFFFFFFu) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    if (count == 0) return true;
    _pixels = new (std::nothrow) _RGBA[count]();
    if (!_pixels) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    _pixelCount = static_cast<uint32_t>(count);
    return true;
}

bool Qor_Bitmap::setSize(uint32_t width, uint32_t height) {
    Dispose();
    // The header keeps signed sizes.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || !pAllocate(width, height)) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    pSetInfoHeader(4, width, 4);
    pSetInfoHeader(8, height, 4);
    pSetInfoHeader(14, 32, 2);
    pSetInfoHeader(16, 3, 4);
    return true;
}

void Qor_Bitmap::fill(_RGBA color) { std::fill(_pixels, _pixels + _pixelCount, color); }

uint64_t Qor_Bitmap::pStoredRow(uint32_t row) const {
    // A top-down store keeps the top row first.
    return isHeightInverted() ? row : getHeight() - 1 - static_cast<uint64_t>(row);
}

void Qor_Bitmap::setPixel(uint32_t row, uint32_t column, _RGBA color) {
    if (row >= getHeight() || column >= getWidth() || !_pixels) return;
    _pixels[pStoredRow(row) * getWidth() + column] = color;
}

_RGBA Qor_Bitmap::getPixel(uint32_t row, uint32_t column) const {
    if (row >= getHeight() || column >= getWidth() || !_pixels) return _RGBA{};
    return _pixels[pStoredRow(row) * getWidth() + column];
}

bool Qor_Bitmap::getBits(void* buffer, uint32_t& size) const {
    const uint64_t storeBytes = static_cast<uint64_t>(_pixelCount) * 4;
    if (buffer && size) {
        size = static_cast<uint32_t>(std::min<uint64_t>(size, storeBytes));
        if (size) std::memcpy(buffer, _pixels, size);
        return true;
    }
    size = static_cast<uint32_t>(std::min<uint64_t>(storeBytes, 0xFFFFFFFFu));
    return _pixels != nullptr;
}

int Qor_Bitmap::pExportLayout(uint32_t bitsPerPixel, bool padRows, const void* buffer,
                              uint32_t& size, Layout& layout) const {
    layout.width = _pixelCount ? getWidth() : 0;
    layout.rows = layout.width ? _pixelCount / layout.width : 0;
    const uint64_t rowBytes = (layout.width * bitsPerPixel + 7) / 8;
    layout.stride = padRows ? (rowBytes + 3) / 4 * 4 : rowBytes;
    layout.needed = layout.stride * layout.rows;
    if (layout.needed > 0xFFFFFFFFu) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "exported pixels exceed 4 GiB");
        return -1;
    }
    const uint32_t needed = static_cast<uint32_t>(layout.needed);
    if (!buffer || size == 0) {
        size = needed;
        return 0;
    }
    if (size < needed) {
        // Never write past the caller's buffer; tell it what it needs.
        size = needed;
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "buffer too small for the pixels");
        return -1;
    }
    return 1;
}

bool Qor_Bitmap::getBits(void* buffer, uint32_t& size, uint32_t redMask, uint32_t greenMask,
                         uint32_t blueMask, uint32_t alphaMask, bool padRows) const {
    const uint32_t bits = (maskBits(redMask, greenMask, blueMask, alphaMask) + 7) / 8 * 8;
    if (bits > 32) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "channel masks exceed 32 bits");
        return false;
    }
    const uint32_t pixelBytes = bits / 8;
    Layout layout;
    const int step = pExportLayout(bits, padRows, buffer, size, layout);
    if (step <= 0) return step == 0;
    const uint64_t width = layout.width, rows = layout.rows, stride = layout.stride;
    const uint64_t rowBytes = width * pixelBytes;
    const uint64_t needed = layout.needed;
    auto* out = static_cast<uint8_t*>(buffer);
    for (uint64_t y = 0; y < rows; ++y) {
        uint8_t* row = out + y * stride;
        const _RGBA* source = _pixels + y * width;
        for (uint64_t x = 0; x < width; ++x) {
            const _RGBA& p = source[x];
            const uint32_t value = pack(p.Red, redMask) | pack(p.Green, greenMask) |
                                   pack(p.Blue, blueMask) | pack(p.Alpha, alphaMask);
            for (uint32_t b = 0; b < pixelBytes; ++b)
                row[x * pixelBytes + b] = static_cast<uint8_t>(value >> (8 * b));
        }
        std::memset(row + rowBytes, 0, stride - rowBytes);
    }
    size = static_cast<uint32_t>(needed);
    return true;
}

bool Qor_Bitmap::SetBits(const void* buffer, int32_t width, int32_t height, uint32_t redMask,
                         uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask) {
    if (!buffer) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "no pixels");
        return false;
    }
    const uint32_t bits = maskBits(redMask, greenMask, blueMask, alphaMask);
    if (bits > 32) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "channel masks exceed 32 bits");
        return false;
    }
    Dispose();
    if (!pAllocate(absolute(static_cast<uint32_t>(width)), absolute(static_cast<uint32_t>(height))))
        return false;
    pSetInfoHeader(4, static_cast<uint32_t>(width), 4);
    pSetInfoHeader(8, static_cast<uint32_t>(height), 4);
    pSetInfoHeader(14, 32, 2);
    pSetInfoHeader(16, 3, 4);
    const uint32_t pixelBytes = (bits + 7) / 8;
    const auto* in = static_cast<const uint8_t*>(buffer);
    for (uint64_t i = 0; i < _pixelCount; ++i) {
        uint32_t value = 0;
        for (uint32_t b = 0; b < pixelBytes; ++b)
            value |= static_cast<uint32_t>(in[i * pixelBytes + b]) << (8 * b);
        _pixels[i] = _RGBA{unpack(value, redMask), unpack(value, greenMask),
                           unpack(value, blueMask), unpack(value, alphaMask)};
    }
    return true;
}
