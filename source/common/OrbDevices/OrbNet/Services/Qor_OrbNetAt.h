#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbNetDevice;

// Modem commands forwarded by a network device to its Wi-Fi module: each command is one
// request 127, acknowledged by 128, and the module's answer follows as a 127 with stamp 0.
// The module's serial bootloader cannot be reached over the network.
class Qor_OrbNetAt : public virtual Qor_Object, public Qor_AtInterface, public Qor_OrbNetConstant {
public:
    static constexpr uint32_t ForwardingTimeOutMs = 2000;

    explicit Qor_OrbNetAt(Qor_OrbNetDevice* device);
    ~Qor_OrbNetAt() override;

    bool startAt() override;
    void stopAt() override;
    bool isAtStarted() override;
    bool enableAtForwarding(bool on) override;
    bool canRunAt() override { return true; }
    // Switching on needs a started link (24); off is always sent.
    bool pEnableAtForwarding(bool on) override;
    // Cut to 256 bytes, up to a zero byte. The time-out bounds each of the two waits.
    bool pSendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) override;

private:
    Qor_OrbNetDevice* _atDevice;
    std::atomic<uint32_t> _state{0};
};
