#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Cryptography/Qor_OrbEccAesCryptography.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

class Qor_OrbNetLinkDevice;
class Qor_TcpSocket;
class Qor_OrbNetStampedHeaderPacketWaiter;

// The ECC-AES link's three requests on a device's OrbNet command channel:
// key exchange (opcode 15), crypto state (16) and switch on (17). The device
// is not owned; in the models it is the cipher object itself.
class Qor_OrbNetEccAesCryptography : public Qor_OrbEccAesCryptography, public Qor_OrbNetConstant {
public:
    static constexpr uint64_t DefaultReplyTimeOutMs = 5000;
    // How long a live frame's new question waits for its answer (one DMX tick).
    static constexpr uint64_t FrameAnswerWaitMs = 40;

    Qor_OrbNetEccAesCryptography(Qor_OrbNetLinkDevice* device, AesType type);
    ~Qor_OrbNetEccAesCryptography() override;
    Qor_OrbNetEccAesCryptography(const Qor_OrbNetEccAesCryptography&) = delete;
    Qor_OrbNetEccAesCryptography& operator=(const Qor_OrbNetEccAesCryptography&) = delete;

    // False when unsent, unanswered, answered by another packet, with a non-zero
    // status or with a key that is not a point of the curve.
    bool sendQxAndReceiveQfs(const uint8_t hostKey[64], uint8_t deviceKey[64]) override;
    // -1 or the device's state 0 to 4.
    int getDeviceCryptoState() override;
    bool askDeviceState3toState4() override;
    // The live frames' questions: sent on the channel when it is free, their answers waited
    // for a tick at most and then looked for by the next calls; a question unanswered after
    // the reply time-out fails (17).
    int askDeviceCryptoState() override;
    void sendDeviceState3toState4() override;

    void setReplyTimeOut(uint64_t ms) { _replyTimeOutMs = ms; }

protected:
    void pForgetFrameQuestion() override { pForgetQuestion(); }

private:
    // Takes the channel; false when it was busy or has no socket. The waiter
    // gives the channel back when it is destroyed.
    Qor_TcpSocket* pTakeChannel(Qor_OrbNetStampedHeaderPacketWaiter& waiter);
    bool pSendAndWait(Qor_TcpSocket* socket, const void* request, size_t size,
                      Qor_OrbNetStampedHeaderPacketWaiter& waiter, bool recoverOnFailure,
                      bool recoverOnTimeOut);
    bool pCheckReply(const Qor_OrbNetStampedHeaderPacketWaiter& waiter, uint16_t opCode,
                     size_t size, std::vector<uint8_t>& reply) const;

    // Sends a stamped request on the free channel without waiting; false (error set) when
    // the channel is busy or the send failed.
    bool pSendNoWait(const void* request, size_t size);
    void pForgetQuestion();
    // The answer to the question out, waited for up to `waitMs`: StateAsked while it may
    // still come.
    int pAnswer(uint64_t waitMs);

    Qor_OrbNetLinkDevice* _device;
    uint64_t _replyTimeOutMs = DefaultReplyTimeOutMs;
    // The state question out, and when it left.
    std::unique_ptr<Qor_OrbNetStampedHeaderPacketWaiter> _question;
    uint64_t _askedAtMs = 0;
};
