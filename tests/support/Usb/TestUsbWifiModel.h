#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbAt.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbEsp82xx.h"
#include "support/Usb/TestUsbModel.h"

// A USB model with a Wi-Fi module: the AT channel on endpoints 0x03 and 0x83 and the
// module control beside it. Re-initialising the module answers what the test says.
class TestUsbWifiModel : public TestUsbModel, public Qor_OrbUsbAt, public Qor_OrbUsbEsp82xx {
public:
    static constexpr uint8_t WriteEndpoint = 0x03;
    static constexpr uint8_t ReadEndpoint = 0x83;

    TestUsbWifiModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~TestUsbWifiModel() override;

    uint8_t writeEndpointForAtCommand() const override { return WriteEndpoint; }
    uint8_t readEndpointForAtCommand() const override { return ReadEndpoint; }
    bool reInitWifi() override;
    uint32_t getFactoryRestoreLimitMs() const override { return restoreLimitMs; }

    std::atomic<bool> reInitResult{true};
    std::atomic<int> reInitCount{0};
    uint32_t restoreLimitMs = FactoryRestoreLimitMs;
};
