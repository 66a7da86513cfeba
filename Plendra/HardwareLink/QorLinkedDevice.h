#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "HardwareLink/LinkedDevice.h"
#include "Qorvane/Interfaces/Qor_DmxValueFrames.h"

namespace Qorvane {
class Qor_Device;
class Qor_DmxIoInterface;
}  // namespace Qorvane

namespace Plendra {

// A library device as the link drives it: its DMX interface and its universes. A tick's
// frames wait in one batch, by the caller's values (no library buffer each, no copy), until
// flush sends them together. The library's universe objects are kept from tick to tick
// until the device's interface changes or a batch fails.
class QorLinkedDevice : public LinkedDevice {
public:
    explicit QorLinkedDevice(std::shared_ptr<Qorvane::Qor_Device> device);
    ~QorLinkedDevice() override;

    bool isOpen() override;
    int64_t universeCount() override;
    int64_t tickUniverses() override;
    bool setOutputMode(std::string* why) override;
    std::string name() override;
    void send(int64_t universe, const Frame& values) override;
    void send(int64_t universe, Frame&& values) = delete;
    void flush() override;
    const void* identity() const override { return m_device.get(); }
    const std::shared_ptr<Qorvane::Qor_Device>& device() const { return m_device; }

private:
    struct Universe;
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx();
    // The tick's interface, asked once a tick; null when the device has none.
    const std::shared_ptr<Qorvane::Qor_DmxIoInterface>& tickIo();
    // The held frames sent; on a failure every universe is asked again next time.
    void sendBatch();
    void forgetPorts();

    std::shared_ptr<Qorvane::Qor_Device> m_device;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Universe>> m_universes;
    Qorvane::Qor_DmxValueFrames m_batch;
    // The interface the tick's sends go to, until its flush.
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> m_tickIo;
    // The interface the universes' ports came from.
    uint64_t m_portsInterface = 0;
};

}  // namespace Plendra
