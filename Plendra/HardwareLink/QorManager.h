#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Ground/Lazy.h"
#include "HardwareLink/DeviceChoice.h"
#include "HardwareLink/LinkedDevice.h"
#include "HardwareLink/OutputNoticeSlot.h"
#include "HardwareLink/OutputRecovery.h"
#include "HardwareLink/SideBySideSends.h"

namespace Platform {
class DispatchQueue;
}
namespace Qorvane {
class CallBackEnumerate;
class DeviceStateChange;
class Qor_Device;
}  // namespace Qorvane
namespace Tarnwick {
class DMXTimerProtocol;
}

namespace Plendra {

class EffectEngine;

// The app's side of the hardware: the devices it lists and drives, the device
// the user opened, the enumeration off the main thread, and on every 40 ms
// tick the frame computed in the previous tick sent universe by universe to
// every open device (devices side by side), then the next frame computed. One mutex guards the
// device list and the buffer count; a tick sends from a snapshot, so the library is never called
// under it.
class QorManager final : public DeviceChoice {
public:
    using DeviceRef = std::shared_ptr<LinkedDevice>;

    // The output's device lost and back is told to `notices`, which outlives the link.
    QorManager(EffectEngine& engine, OutputNoticeSlot& notices);
    ~QorManager();
    QorManager(const QorManager&) = delete;
    QorManager& operator=(const QorManager&) = delete;

    // The process's link: the enumeration listener of the library and a
    // listener of the DMX clock from its first use on.
    static QorManager& shared();
    // The process's link as the models hold it: made on first use, not when they are.
    static Lazy<const DeviceChoice> sharedChoice();
    // Where the process's link tells its output notices; there before the link is made.
    static OutputNoticeSlot& sharedNotices();

    // Devices, in list order.
    void addDevice(const std::shared_ptr<Qorvane::Qor_Device>& device);
    void addDevice(const DeviceRef& device);
    std::vector<DeviceRef> devices() const;
    DeviceRef findDevice(const void* identity) const;
    // The device the user chose in the side menu.
    void setCurrentDevice(const std::shared_ptr<Qorvane::Qor_Device>& device);
    std::shared_ptr<Qorvane::Qor_Device> currentDevice() const override;

    // Number of universe buffers; it only grows.
    size_t bufferCount() const;

    // Enumeration: refused (false) while one is under way.
    bool startEnumeration();
    bool isEnumerating() const { return m_isEnumerating.load(); }
    // The blocking enumeration, false with the thread's last error when it failed; the
    // library's unless a test sets another.
    std::function<bool()> enumerate;

    // Listener events (the adaptors below call them).
    void onBusError();
    void onEndEnumerate();
    void deviceBecameOpen(const DeviceRef& device);
    // The library reports a device lost that was open: when it is the user's, the output's
    // device, it is searched for and opened again.
    void deviceLostWhileOpen(const std::shared_ptr<Qorvane::Qor_Device>& device);
    bool isRecoveringOutput() const { return m_recovery.isSearching(); }
    // The device found again takes the lost one's place in the list and as current device, is
    // told to the link and opened; nothing is tried once the user chose another device.
    OutputRecovery::Reopened reopen(const std::shared_ptr<Qorvane::Qor_Device>& found,
                                    const std::shared_ptr<Qorvane::Qor_Device>& lost);
    // The library's devices, where a lost device is looked for; the library's unless a test
    // sets another.
    std::function<std::vector<std::shared_ptr<Qorvane::Qor_Device>>()> libraryDevices;
    void onDataChange(int64_t universe, int64_t address, int64_t value);
    // A tick: sendFrames, then computeFrame.
    void onTimerTick();
    // The universe buffers as they stand (the last computed frame) to every open device,
    // one flush a device.
    void sendFrames();
    // The effects' next frame into the universe buffers.
    void computeFrame();
    // Ends the send workers (a tick under way finishes first); the next send starts them again.
    void stopSends();

    std::shared_ptr<Qorvane::CallBackEnumerate> enumerateListener() const { return m_enumerate; }
    std::shared_ptr<Qorvane::DeviceStateChange> deviceStateListener() const { return m_state; }
    std::shared_ptr<Tarnwick::DMXTimerProtocol> clockListener() const { return m_clock; }

    std::function<void(const std::string&)> logSink;

private:
    class EnumerateListener;
    class StateListener;
    class ClockListener;
    void log(const std::string& line) const;
    void growBuffers(int64_t universes);

    EffectEngine& m_engine;
    OutputNoticeSlot& m_notices;
    mutable std::mutex m_mutex;
    std::vector<DeviceRef> m_devices;
    size_t m_buffers = 0;
    std::shared_ptr<Qorvane::Qor_Device> m_currentDevice;
    // The device a reopen made current in place of the lost one; none once the user chooses.
    std::shared_ptr<Qorvane::Qor_Device> m_reopenedInPlace;
    std::atomic<bool> m_isEnumerating{false};
    std::shared_ptr<Platform::DispatchQueue> m_enumerateQueue;
    // The opens the library tells, answered off its call: the output mode waits on the device.
    std::shared_ptr<Platform::DispatchQueue> m_openQueue;
    std::shared_ptr<Qorvane::CallBackEnumerate> m_enumerate;
    std::shared_ptr<Qorvane::DeviceStateChange> m_state;
    std::shared_ptr<Tarnwick::DMXTimerProtocol> m_clock;
    // The tick's own lists, kept so a tick does not allocate.
    std::mutex m_tickMutex;
    std::vector<DeviceRef> m_tickDevices;
    // The tick's universes as read once for all its devices.
    std::vector<LinkedDevice::Frame> m_tickFrames;
    // Devices beyond the first send on these, side by side with the tick's thread.
    SideBySideSends m_sends{7};
    // Last: its beats use the members above.
    OutputRecovery m_recovery;
};

}  // namespace Plendra
