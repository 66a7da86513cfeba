#pragma once

#include <memory>

#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_PendleFixedKeyCryptography.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModelFacts.h"

// An older-NXP model over a scripted connection: three universes (Parvo 7 kind when asked),
// the fixed-key cipher keyed from the secrets file entries "testpendle.aes_key" and
// "testpendle.aes_iv".
class TestPendleModel : public TestUsbModelFacts<Qor_OrbPendleNxpDevice>,
                        public Qor_PendleFixedKeyCryptography {
public:
    static const Qor_DmxUniverse::DongleInfo Info;

    TestPendleModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus,
                    bool parvo7Universes = false);
    ~TestPendleModel() override;

    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override { return 3; }

private:
    bool _parvo7Universes;
};
