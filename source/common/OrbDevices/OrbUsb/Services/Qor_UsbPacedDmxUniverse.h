#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/Qor_OrbDmxUniverse.h"
#include "Runtime/Qor_HighResolutionTimer.h"

class Qor_Mutex;
class Qor_OrbUsbDevice;

// An output universe of the simpler USB interfaces: one whole hardware frame per bulk
// transfer, at most one every 25 ms. A frame inside the window answers true with 29 and is
// kept; flushPendingFrame sends the latest kept one once the window has opened, so the last
// state of a fast caller still reaches the line.
class Qor_UsbPacedDmxUniverse : public Qor_OrbDmxUniverse {
public:
    static constexpr uint32_t PacingMs = 25;

    // The window is open at construction unless firstWaits.
    Qor_UsbPacedDmxUniverse(const DongleInfo& info, Qor_OrbUsbDevice* device, uint32_t index,
                            uint8_t outEndpoint, std::string failureLine, bool firstWaits);
    ~Qor_UsbPacedDmxUniverse() override;

    bool sendDmx(const Qor_DmxSecuredBuffer& frame) override;
    // True when nothing waits; false with 29 while the window is still closed.
    bool flushPendingFrame();
    bool hasPendingFrame() const;

protected:
    Qor_OrbUsbDevice* getUsbDevice() const { return _usbDevice; }
    Qor_Mutex& pDeviceMutex() const;

private:
    bool pSendNow(const Qor_DmxSecuredBuffer& frame);

    Qor_OrbUsbDevice* _usbDevice;
    const uint8_t _outEndpoint;
    const std::string _failureLine;
    std::unique_ptr<uint8_t[]> _sendBuffer;
    Qor_HighResolutionTimer _sendTimer;
    bool _windowOpen;
    std::unique_ptr<Qor_DmxSecuredBuffer> _pending;
};
