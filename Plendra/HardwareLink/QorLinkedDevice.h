#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "HardwareLink/LinkedDevice.h"
#include "Qorvane/Interfaces/Qor_DmxValueFrames.h"

namespace Qorvane {
class Qor_Device;
class Qor_DmxIoInterface;
class Qor_DmxUniverse;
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
    void sendTick(const Frame* frames, size_t count) override;
    const void* identity() const override { return m_device.get(); }
    const std::shared_ptr<Qorvane::Qor_Device>& device() const { return m_device; }

private:
    struct Universe {
        // Whether the batch holds a frame of it (pointing at the caller's values).
        bool queued = false;
        // The library's universe, kept while its interface stays and its batches go; a handle
        // is never reused, so a universe gone (the device opened again) fails its send and is
        // asked again.
        std::shared_ptr<Qorvane::Qor_DmxUniverse> port;
        // The port's handle, read once with it: the tick reads it here, on the record's own
        // line, not from the port's object.
        uint64_t handle = 0;
    };
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx();
    // The tick's interface, asked once a tick; null when the device has none.
    const std::shared_ptr<Qorvane::Qor_DmxIoInterface>& tickIo();
    // send's work, under the device's lock.
    void queue(int64_t universe, const Frame& values);
    // The held frames sent; on a failure every universe is asked again next time.
    void sendBatch();
    void forgetPorts();

    std::shared_ptr<Qorvane::Qor_Device> m_device;
    std::mutex m_mutex;
    // Side by side: a tick walks them all, and one apart from the next is a cold line each.
    std::vector<Universe> m_universes;
    Qorvane::Qor_DmxValueFrames m_batch;
    // The interface the tick's sends go to, until its flush.
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> m_tickIo;
    // The interface the universes' ports came from.
    uint64_t m_portsInterface = 0;
};

}  // namespace Plendra
