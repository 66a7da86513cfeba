#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Qor_OrbNetVersionedExchange.h"
#include "Qor_IoPortInterface.h"
#include "Qor_Mutex.h"
#include "Qor_MutexLocker.h"

// The port interface of a network model whose device pushes N state bytes (port inputs
// and buttons, active low) on its command channel and takes its panel outputs with an
// acknowledged request. The state arrives on the channel's receiving thread while callers
// read it on theirs: it is kept under a lock of its own, never the device mutex, which an
// exchange may hold while the receiving thread delivers the frame.
template <size_t N>
class Qor_OrbNetIoPortDevice : public Qor_IoPortInterface {
public:
    using State = std::array<uint8_t, N>;

    explicit Qor_OrbNetIoPortDevice(Qor_OrbNetDevice* device) : _device(device) {
        _state.fill(0xFF);
    }

    // A copy of the last state the device sent (all released before the first).
    State getState() const {
        Qor_MutexLocker locker(_stateLock);
        return _state;
    }

    bool readPort(unsigned int& value) override {
        value = static_cast<uint8_t>(~getState()[0]);
        return true;
    }
    unsigned int getMaxPortCount() const override { return 255; }
    unsigned int getSliderCount() const override { return 0; }
    std::string getSliderName(unsigned int) const override { return {}; }
    unsigned int getSliderMax(unsigned int) const override { return 0; }
    bool readSliderState(unsigned int, bool&, unsigned int&) override { return pNotSupported(); }
    unsigned int getEncoderCount() const override { return 0; }
    std::string getEncoderName(unsigned int) override { return {}; }
    bool getEncoderEvent(unsigned int, bool&, bool&, bool&) override { return pNotSupported(); }
    bool usePortPolling() override { return false; }

    // A report of another size is ignored and tells nobody.
    bool updateAllIoPort(const std::vector<uint8_t>& report) override {
        if (report.size() != N) return false;
        {
            Qor_MutexLocker locker(_stateLock);
            for (size_t i = 0; i < N; ++i) _state[i] = report[i];
        }
        emitChange();
        return true;
    }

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
        return updateAllIoPort(bytes);
    }

protected:
    Qor_OrbNetDevice* ioDevice() const { return _device; }

private:
    Qor_OrbNetDevice* _device;
    mutable Qor_Mutex _stateLock{Qor_Mutex::Plain};
    State _state;
};
