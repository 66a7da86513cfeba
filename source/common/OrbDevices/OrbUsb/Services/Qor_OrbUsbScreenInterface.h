#pragma once

#include <cstdint>
#include <vector>

#include "Interfaces/Qor_ScreenInterface.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbHsUsbZuvDevice;

// The screen of a high-speed USB device: rectangles of pixels go out in video packets of
// at most 936 pixel bytes into the device's back buffer, a swap packet shows them, a
// backlight packet sets the level; the device reports backlight changes and touches.
class Qor_OrbUsbScreenInterface : public Qor_ScreenInterface,
                                  public virtual Qor_Object,
                                  public Qor_OrbUsbConstantes {
public:
    // The device is not owned.
    Qor_OrbUsbScreenInterface(Qor_OrbHsUsbZuvDevice* device, uint16_t width, uint16_t height,
                              ColorDepth depth, uint16_t maxBacklight);
    ~Qor_OrbUsbScreenInterface() override;

    using Qor_ScreenInterface::sendVideoBuffer;
    // Each chunk takes the device mutex on its own, so other traffic may go between them.
    bool sendVideoBuffer(std::vector<uint8_t> pixels, uint16_t xStart, uint16_t yStart,
                         uint16_t xEnd, uint16_t yEnd, bool swap) override;
    bool swapVideoBuffer() override;
    bool setBacklight(uint16_t level) override;
    void backlightReceiver(const uint8_t* report, size_t length) override;
    // A report whose point count does not match its records is ignored.
    void touchDataReceiver(const uint8_t* report, size_t length) override;

private:
    bool pSend(void* packet, uint64_t size);

    Qor_OrbHsUsbZuvDevice* _device;
};
