#pragma once

#include <atomic>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"

// Waits for the 58-byte poll reply on a command connection and keeps its
// device-information record.
class Qor_OrbNetDeviceInfoWaiter : public Qor_OrbNetHeaderWaiter {
public:
    static constexpr size_t ReplySize = 58;

    explicit Qor_OrbNetDeviceInfoWaiter(Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetDeviceInfoWaiter(NetDeviceType expectedType, Qor_TcpSocket* socket);

    std::string getClassName() const override { return "Qor_OrbNetDeviceInfoWaiter"; }
    // Keeps the record of a reply of at least 58 bytes; does not call the device.
    void processPacket() override;
    DeviceInfo4 getDeviceDeviceInfo() const;
    bool isDeviceInfoValid() const;
    // While set, poll replies are left to the request that waits for one (the TCP
    // poll of the alive), which would never see its answer otherwise.
    void leaveRepliesToRequest(bool leave) { _leaveToRequest = leave; }

protected:
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override;
    size_t replyLength() const override { return ReplySize; }
    void pReset() override;

private:
    DeviceInfo4 _info;
    bool _valid = false;
    std::atomic<bool> _leaveToRequest{false};
};
