#pragma once

#include "OrbDevices/OrbNet/Qor_OrbNetHeaderWaiter.h"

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

protected:
    size_t replyLength() const override { return ReplySize; }
    void pReset() override;

private:
    DeviceInfo4 _info;
    bool _valid = false;
};
