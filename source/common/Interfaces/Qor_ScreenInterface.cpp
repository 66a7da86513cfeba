#include "Interfaces/Qor_ScreenInterface.h"

#include "Graphics/Qor_Bitmap.h"
#include "Runtime/Qor_Object.h"

Qor_ScreenInterface::Qor_ScreenInterface(uint16_t width, uint16_t height, ColorDepth depth,
                                         uint16_t maxBacklight)
    : Qor_Interface(Qor_InterfaceType_Screen) {
    _informations.width = width;
    _informations.height = height;
    _informations.depth = depth;
    _informations.maxBacklight = maxBacklight;
}

Qor_ScreenInterface::~Qor_ScreenInterface() = default;

uint16_t Qor_ScreenInterface::getBitPerPixel() const {
    switch (_informations.depth) {
        case Depth1Bit:
            return 1;
        case Depth16Bits:
            return 16;
        case Depth24Bits:
            return 24;
    }
    return 0;
}

void Qor_ScreenInterface::getColorMask(uint32_t& red, uint32_t& green, uint32_t& blue,
                                       uint32_t& alpha) const {
    red = green = blue = alpha = 0;
    if (_informations.depth == Depth16Bits) {
        red = 0xF800;
        green = 0x07E0;
        blue = 0x001F;
    } else if (_informations.depth == Depth24Bits) {
        red = 0xFF0000;
        green = 0x00FF00;
        blue = 0x0000FF;
    }
}

bool Qor_ScreenInterface::sendVideoBuffer(std::vector<uint8_t> buffer, bool swap) {
    return sendVideoBuffer(std::move(buffer), 0, 0, uint16_t(_informations.width - 1),
                           uint16_t(_informations.height - 1), swap);
}

bool Qor_ScreenInterface::sendBitmap(const char* path, bool swap) {
    Qor_Bitmap bitmap;
    if (!path || !bitmap.Load(std::string(path))) return false;
    return sendBitmap(bitmap, swap);
}

bool Qor_ScreenInterface::sendBitmap(const std::vector<uint8_t>& fileBytes, bool swap) {
    Qor_Bitmap bitmap;
    if (!bitmap.Load(fileBytes)) return false;
    return sendBitmap(bitmap, swap);
}

bool Qor_ScreenInterface::sendBitmap(std::istream& stream, bool swap) {
    Qor_Bitmap bitmap;
    if (!bitmap.Load(stream)) return false;
    return sendBitmap(bitmap, swap);
}

bool Qor_ScreenInterface::sendBitmap(Qor_Bitmap& bitmap, bool swap) {
    std::vector<uint8_t> pixels;
    uint16_t xEnd = 0, yEnd = 0;
    if (!prepareBmp(bitmap, pixels, xEnd, yEnd)) return false;
    return sendVideoBuffer(std::move(pixels), 0, 0, xEnd, yEnd, swap);
}

bool Qor_ScreenInterface::prepareBmp(Qor_Bitmap& bitmap, std::vector<uint8_t>& out, uint16_t& xEnd,
                                     uint16_t& yEnd) const {
    out.clear();
    const uint32_t width = bitmap.getWidth(), height = bitmap.getHeight();
    // The rectangle's corners travel as 16 bits.
    if (width == 0 || height == 0 || width > 0x10000u || height > 0x10000u) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "bitmap size");
        return false;
    }
    xEnd = static_cast<uint16_t>(width - 1);
    yEnd = static_cast<uint16_t>(height - 1);
    const uint32_t pixelBytes = pBytesPerPixel();
    if (pixelBytes == 0) return true;
    uint32_t red, green, blue, alpha;
    getColorMask(red, green, blue, alpha);
    uint32_t size = 0;
    if (!bitmap.getBits(nullptr, size, red, green, blue, alpha, false)) return false;
    // Room past the last pixel, as exports of some bitmap layouts need it.
    std::vector<uint8_t> exported(uint64_t(size) + 4, 0);
    if (!bitmap.getBits(exported.data(), size, red, green, blue, alpha, false)) return false;
    if (uint64_t(size) < uint64_t(width) * height * pixelBytes) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Video buffer is too small");
        return false;
    }
    out.reserve(uint64_t(width) * height * pixelBytes);
    for (uint32_t i = 0; i <= yEnd; ++i) {
        const uint32_t row = bitmap.isHeightInverted() ? i : yEnd - i;
        for (uint32_t j = 0; j <= xEnd; ++j) {
            const uint32_t column = bitmap.isWidthInverted() ? xEnd - j : j;
            const uint64_t at =
                uint64_t(getPixelOffsetAtPos(uint16_t(column), uint16_t(row), xEnd, yEnd)) *
                pixelBytes;
            out.insert(out.end(), exported.begin() + at, exported.begin() + at + pixelBytes);
        }
    }
    return true;
}

uint32_t Qor_ScreenInterface::getPixelOffsetAtPos(uint16_t x, uint16_t y, uint16_t xEnd,
                                                  uint16_t yEnd) {
    if (y > yEnd || x > xEnd) return 0;
    return uint32_t(x) + uint32_t(y) * (uint32_t(xEnd) + 1);
}

bool Qor_ScreenInterface::checkVideoBuffer(const std::vector<uint8_t>& buffer, uint16_t xStart,
                                           uint16_t yStart, uint16_t xEnd, uint16_t yEnd) const {
    const char* refusal = nullptr;
    if (xEnd < xStart)
        refusal = "xEnd must be > at xStart";
    else if (uint32_t(xEnd) + 1 > _informations.width)
        refusal = "xEnd is too big";
    else if (yEnd < yStart)
        refusal = "yEnd must be > at yStart";
    else if (uint32_t(yEnd) + 1 > _informations.height)
        refusal = "yEnd is too big";
    if (refusal) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, refusal);
        return false;
    }
    const uint64_t needed =
        uint64_t(xEnd - xStart + 1) * uint64_t(yEnd - yStart + 1) * pBytesPerPixel();
    if (buffer.size() < needed) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Video buffer is too small");
        return false;
    }
    return true;
}

void Qor_ScreenInterface::addScreenListener(ScreenListener* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_ScreenInterface::removeScreenListener(ScreenListener* listener) {
    _listeners.removeListener(listener);
}

void Qor_ScreenInterface::emitBacklightChange(uint16_t value) {
    _backlight = value;
    _listeners.emitListener(&ScreenListener::onBacklightChange, value);
}

void Qor_ScreenInterface::emitTouchPanelData(const std::vector<TouchPoint>& points) {
    _listeners.emitListener(&ScreenListener::onTouchPanelData, std::vector<TouchPoint>(points));
}
