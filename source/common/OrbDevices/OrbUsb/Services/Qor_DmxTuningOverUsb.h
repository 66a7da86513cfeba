#pragma once

#include <cstdint>

#include "Dmx/Qor_DmxTuning.h"

class Qor_OrbUsbDevice;

// Line timing of a USB device's DMX port: every value travels in vendor request 0x20,
// wIndex the universe in the high byte and the selector in the low byte. Every exchange
// holds the device mutex and needs the device's checks to pass; a failed transfer goes
// to the device's USB error handling. The variants give the UART's units.
class Qor_DmxTuningOverUsb : public Qor_DmxTuning {
public:
    enum Selector : uint8_t { MBB = 0, Break = 1, MAB = 2, MBS = 3, Channels = 6 };
    struct WriteRule {
        bool dataStage;        // one zero byte goes with the value
        bool stackReadyAfter;  // the device must say its stack is ready again
    };

    Qor_DmxTuningOverUsb(Qor_OrbUsbDevice* device, uint32_t universeIndex, WriteRule rule,
                         bool modifiable, uint16_t channelsCount);

    bool readMBB(uint16_t& index) override { return pRead(MBB, index); }
    bool readBreak(uint16_t& index) override { return pRead(Break, index); }
    bool readMAB(uint16_t& index) override { return pRead(MAB, index); }
    bool readMBS(uint16_t& index) override { return pRead(MBS, index); }
    bool canModifyMBB() override { return true; }
    bool setMBB(uint16_t index) override;
    bool setBreak(uint16_t index) override;
    bool setMAB(uint16_t index) override;
    bool setMBS(uint16_t index) override;
    uint32_t getUniverseIndex() const { return _universeIndex; }

protected:
    // A 16-bit value, least significant byte first.
    bool pRead(Selector selector, uint16_t& value);
    bool pWrite(Selector selector, uint16_t value);
    Qor_OrbUsbDevice* getDevice() const { return _device; }

private:
    uint16_t pIndex(Selector selector) const;

    Qor_OrbUsbDevice* _device;
    uint32_t _universeIndex;
    WriteRule _rule;
};
