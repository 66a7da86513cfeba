#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoPortStateDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedExchange.h"
#include "Runtime/Qor_MutexLocker.h"

// The port interface of a network model whose device pushes its N state bytes on its
// command channel and takes its panel outputs with an acknowledged request.
template <size_t N>
class Qor_OrbNetIoPortDevice : public Qor_IoPortStateDevice<N> {
public:
    explicit Qor_OrbNetIoPortDevice(Qor_OrbNetDevice* device) : _device(device) {}

    // Under the device mutex; without the command channel (another exchange holds it)
    // nothing is sent and the error is 63.
    bool sendOutputValue(const std::vector<uint8_t>& values) override {
        if (values.size() > 0xFFFF - sizeof(Qor_OrbNetConstant::TcpSetIoOutput)) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        Qor_MutexLocker locker(_device);
        if (!_device->checkAll(false, false)) return false;
        const Qor_OrbNetConstant::TcpSetIoOutput head(_device->getOrbNetDeviceType(),
                                                      _device->getStamp(),
                                                      static_cast<uint16_t>(values.size()));
        const std::vector<uint8_t> request =
            Qor_OrbNetConstant::appendData(head, values.data(), values.size());
        std::vector<uint8_t> reply;
        return Qor_OrbNetVersionedExchange::run(_device, head.opCode, head.stamp, request.data(),
                                                request.size(), reply, "output request not sent");
    }

    // A state frame (opcode 265) the device pushed: its bytes behind the header.
    bool takeStateFrame(const uint8_t* frame, size_t size) {
        std::vector<uint8_t> bytes;
        if (!Qor_OrbNetConstant::TcpIoPort::readInputEvent(frame, size, bytes)) return false;
        return this->updateAllIoPort(bytes);
    }

protected:
    Qor_OrbNetDevice* ioDevice() const { return _device; }

private:
    Qor_OrbNetDevice* _device;
};
