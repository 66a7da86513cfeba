#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Graphics/Qor_RGBA.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

class Qor_Font;

// A 32-bit colour raster image with the two headers of the BMP file format.
// Pixels are kept row after row, unpadded, in the row order of the file they
// came from: bottom row first for the usual positive height.
class Qor_Bitmap : public virtual Qor_Object {
public:
    // Channel-mask helpers of the pixel formats.
    class CColor {
    public:
        static uint32_t BitCountByMask(uint32_t mask);
        static uint32_t BitPositionByMask(uint32_t mask);
        static uint32_t ComponentByMask(uint32_t value, uint32_t mask);
        static uint32_t BitCountToMask(uint32_t bitCount);
        static uint32_t Convert(uint32_t value, uint32_t fromBits, uint32_t toBits);
    };

    static constexpr uint32_t kFileHeaderSize = 14;
    static constexpr uint32_t kInfoHeaderSize = 108;

    Qor_Bitmap();
    explicit Qor_Bitmap(const std::string& path);
    explicit Qor_Bitmap(const std::vector<unsigned char>& bytes);
    explicit Qor_Bitmap(std::istream& stream);
    Qor_Bitmap(const Qor_Bitmap& other);
    Qor_Bitmap& operator=(const Qor_Bitmap& other);
    ~Qor_Bitmap() override;

    bool Load(const std::string& path);
    bool Load(const std::vector<unsigned char>& bytes);
    bool Load(std::istream& stream);
    bool save(std::ostream& stream, uint32_t bitCount) const;
    // Replaces the file at the path whole or not at all: a failed write (a full disk) or a bit
    // count refused leaves it as it was, with the last error set.
    bool save(const std::string& path, uint32_t bitCount) const;
    void Dispose();

    bool setSize(uint32_t width, uint32_t height);
    void fill(_RGBA color);
    // Row counted from the top of the picture; both must lie inside it.
    void setPixel(uint32_t row, uint32_t column, _RGBA color);
    _RGBA getPixel(uint32_t row, uint32_t column) const;

    uint32_t getWidth() const;
    uint32_t getHeight() const;
    bool isWidthInverted() const;
    bool isHeightInverted() const;
    uint32_t getBitCount() const;
    uint32_t getCompression() const;
    uint32_t getPixelCount() const { return _pixelCount; }
    const uint8_t* getFileHeader() const { return _fileHeader; }
    const uint8_t* getInfoHeader() const { return _infoHeader; }

    _RGBA* getBits() const { return _pixels; }
    bool getBits(void* buffer, uint32_t& size) const;
    bool getBits(void* buffer, uint32_t& size, uint32_t redMask, uint32_t greenMask,
                 uint32_t blueMask, uint32_t alphaMask, bool padRows) const;
    // 4- or 8-bit indexes into a fixed palette; the caller frees the palette with delete[].
    bool GetBitsWithPalette(void* buffer, uint32_t& size, uint32_t bitCount, _BGRA*& palette,
                            uint32_t& paletteSize, bool optimalPalette, bool padRows) const;
    bool SetBits(const void* buffer, int32_t width, int32_t height, uint32_t redMask,
                 uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask);

    virtual bool drawText(const Qor_WString& line, _RGBA foreground, _RGBA background,
                          Qor_Font& font);
    virtual bool drawText(const std::vector<Qor_WString>& lines, _RGBA foreground, _RGBA background,
                          Qor_Font& font);
    // Blends glyph coverage (pitch bytes a row) into the picture at a top-left position.
    void draw_bitmap(const uint8_t* coverage, uint32_t glyphWidth, uint32_t glyphRows,
                     int32_t pitch, int32_t left, int32_t top, _RGBA foreground, _RGBA background);

    // Loads refuse pictures with more pixels than this (guards against hostile headers).
    static void setMaximumLoadPixelCount(uint64_t count);
    static uint64_t getMaximumLoadPixelCount();

private:
    struct Layout {
        uint64_t width = 0, rows = 0, stride = 0, needed = 0;
    };
    // Sizes an export: 1 to write it, 0 when only the size was asked, -1 on failure.
    int pExportLayout(uint32_t bitsPerPixel, bool padRows, const void* buffer, uint32_t& size,
                      Layout& layout) const;
    bool pAllocate(uint64_t width, uint64_t height);
    bool pLoadPixels(std::istream& stream, const _RGBA* palette);
    bool pLoadRunLength8(std::istream& stream, const _RGBA* palette, int64_t base);
    bool pDrawLine(const Qor_WString& line, int64_t baseline, _RGBA foreground, _RGBA background,
                   Qor_Font& font);
    uint64_t pStoredRow(uint32_t row) const;
    void pSetInfoHeader(uint32_t offset, uint32_t value, uint32_t bytes);
    uint32_t pInfoHeader(uint32_t offset, uint32_t bytes) const;

    uint8_t _fileHeader[kFileHeaderSize] = {};
    uint8_t _infoHeader[kInfoHeaderSize] = {};
    _RGBA* _pixels = nullptr;
    uint32_t _pixelCount = 0;
};
