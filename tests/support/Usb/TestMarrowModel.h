#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestHsUsbModel.h"
#include "support/Usb/TestUsbModelFacts.h"

class TestMarrowUniverse : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    TestMarrowUniverse(uint32_t index, Qor_OrbMarrowNxpDevice* device, const DongleInfo& info,
                       TestXorCipher* cipher);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override {
        return _cipher->encryptBuffer(bytes, length);
    }

private:
    TestXorCipher* _cipher;
};

// A newer-NXP model over a scripted connection: three universes on the LPC17xx
// endpoints with input, output and RDM, the XOR cipher, asynchronous output.
class TestMarrowModel : public TestUsbModelFacts<Qor_OrbMarrowNxpDevice> {
public:
    TestMarrowModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~TestMarrowModel() override;

    TestXorCipher cipher;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override { return 3; }
};

// Its connection: the record answered in 64-byte blocks, the library version accepted.
std::shared_ptr<ScriptedUsbTransfert> scriptedMarrowDevice(uint32_t serial = 0x1A2B,
                                                           std::string descriptorSerial = "");
