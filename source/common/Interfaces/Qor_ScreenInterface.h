#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoEventType.h"
#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"

class Qor_Bitmap;

// A device's graphic screen with backlight and touch panel (interface type 29): the
// screen's description and pixel formats, the checks of a rectangle and its buffer, a
// bitmap turned into the screen's pixel order, and the backlight and touch listeners.
// The device class moves the pixels over its transport.
class Qor_ScreenInterface : public Qor_Interface {
public:
    enum ColorDepth : int32_t { Depth1Bit = 0, Depth16Bits = 1, Depth24Bits = 2 };

    struct ScreenInformations {
        uint16_t width = 0;
        uint16_t height = 0;
        ColorDepth depth = Depth1Bit;
        uint16_t maxBacklight = 0;
    };

    struct TouchPoint {
        uint8_t id = 0;
        Qor_IoEventType event = Qor_IoEventType(0);
        uint16_t x = 0;
        uint16_t y = 0;
        uint16_t pressure = 0;
        TouchPoint() = default;
        TouchPoint(uint8_t finger, Qor_IoEventType kind, uint16_t column, uint16_t row,
                   uint16_t value)
            : id(finger), event(kind), x(column), y(row), pressure(value) {}
    };

    class ScreenListener : public Qor_Listener {
    public:
        virtual void onBacklightChange(uint16_t value) = 0;
        virtual void onTouchPanelData(std::vector<TouchPoint> points) = 0;
    };

    Qor_ScreenInterface(uint16_t width, uint16_t height, ColorDepth depth, uint16_t maxBacklight);
    ~Qor_ScreenInterface() override;

    std::string getInterfaceName() const override { return "Screen"; }
    // The pixels of the inclusive rectangle; swap shows the new frame.
    virtual bool sendVideoBuffer(std::vector<uint8_t> buffer, uint16_t xStart, uint16_t yStart,
                                 uint16_t xEnd, uint16_t yEnd, bool swap) = 0;
    virtual bool swapVideoBuffer() = 0;
    virtual bool setBacklight(uint16_t level) = 0;
    // Reports of the device, from its receiving thread.
    virtual void backlightReceiver(const uint8_t* report, size_t length) = 0;
    virtual void touchDataReceiver(const uint8_t* report, size_t length) = 0;

    ScreenInformations getScreenInformations() const { return _informations; }
    uint16_t getBacklight() const { return _backlight; }
    uint16_t getBitPerPixel() const;
    void getColorMask(uint32_t& red, uint32_t& green, uint32_t& blue, uint32_t& alpha) const;
    // The whole screen.
    bool sendVideoBuffer(std::vector<uint8_t> buffer, bool swap);
    bool sendBitmap(const char* path, bool swap);
    bool sendBitmap(const std::vector<uint8_t>& fileBytes, bool swap);
    bool sendBitmap(std::istream& stream, bool swap);
    bool sendBitmap(Qor_Bitmap& bitmap, bool swap);
    // The bitmap's pixels in the screen's order and format, its rectangle's last column
    // and row.
    bool prepareBmp(Qor_Bitmap& bitmap, std::vector<uint8_t>& out, uint16_t& xEnd,
                    uint16_t& yEnd) const;
    static uint32_t getPixelOffsetAtPos(uint16_t x, uint16_t y, uint16_t xEnd, uint16_t yEnd);
    // Error 28 for a rectangle that is reversed or leaves the screen, 23 for a buffer
    // shorter than it.
    bool checkVideoBuffer(const std::vector<uint8_t>& buffer, uint16_t xStart, uint16_t yStart,
                          uint16_t xEnd, uint16_t yEnd) const;

    void addScreenListener(ScreenListener* listener);
    void removeScreenListener(ScreenListener* listener);
    void emitBacklightChange(uint16_t value);
    void emitTouchPanelData(const std::vector<TouchPoint>& points);

private:
    uint32_t pBytesPerPixel() const { return getBitPerPixel() / 8u; }

    std::atomic<uint16_t> _backlight{0};
    ScreenInformations _informations;
    Qor_ListenerManager<ScreenListener> _listeners;
};
