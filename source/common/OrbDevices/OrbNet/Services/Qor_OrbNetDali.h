#pragma once

#include "Dali/Qor_Dali.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbNetDevice;
class Qor_OrbCryptography;

// The DALI requests of a network device: one request 256 on the command channel per
// forward frame, answered by reply 257. With a link cipher the request's payload goes
// enciphered. A model with DALI outputs derives from it and supplies its lines.
class Qor_OrbNetDali : public virtual Qor_Object, public Qor_Dali, public Qor_OrbNetConstant {
public:
    explicit Qor_OrbNetDali(Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher = nullptr);
    ~Qor_OrbNetDali() override;

    // The device replies with an all-ones stamp, so a reply cannot be told from a late
    // one: after a time-out the device is closed as disconnected, and the late reply dies
    // with its connection instead of answering the next request.
    bool sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                            uint8_t& answer) override;
    // Not offered over the network.
    bool sendLedToggle(bool on) override;
    void daliReceiver(uint16_t answer, uint8_t line, uint32_t status) override;

    // Reads a reply to a request on this line: false when it is short (error 34) or names
    // another line (answer untouched); else the answer is written and the status decides.
    static bool readReply(const uint8_t* data, size_t size, uint16_t line, uint8_t& answer);

    static constexpr uint64_t ReplyStamp = 0xFFFFFFFFFFFFFFFFull;
    static constexpr uint16_t RequestVersion = 1;

private:
    Qor_OrbNetDevice* _daliDevice;
    Qor_OrbCryptography* _daliCipher;
};
