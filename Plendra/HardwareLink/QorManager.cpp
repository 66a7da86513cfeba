#include "HardwareLink/QorManager.h"

#include <algorithm>

#include "Effects/EffectEngine.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/LinkLog.h"
#include "HardwareLink/QorLinkedDevice.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_ErrorCode.h"
#include "Qorvane/Qor_Listeners.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/DMXTimerProtocol.h"

namespace Plendra {

namespace {
using Device = std::shared_ptr<Qorvane::Qor_Device>;
using DeviceList = std::vector<Device>;
// A search that failed after it started: a time-out (the search goes on, its end still
// reported) and a bus that failed (its end already reported).
constexpr int64_t kTimeOutError = Qorvane::Qor_ErrorCode::Qor_Error_Qor_TimeOut;
constexpr int64_t kBusFailedError = Qorvane::Qor_ErrorCode::Qor_Error_Qor_BusEnumerationFailed;
}  // namespace

class QorManager::EnumerateListener : public Qorvane::CallBackEnumerate {
public:
    explicit EnumerateListener(QorManager& link) : m_link(link) {}
    void onBusError(Qorvane::Qor_BusType, const std::shared_ptr<Qorvane::Qor_ErrorCode>&) override {
        m_link.onBusError();
    }
    void onDeviceFound(Qorvane::Qor_BusType, Qorvane::Qor_SupportState, const std::string&,
                       const std::string&) override {}
    void onEndEnumerate(const std::shared_ptr<Qorvane::Qor_ErrorCode>&) override {
        m_link.onEndEnumerate();
    }

private:
    QorManager& m_link;
};

class QorManager::StateListener : public Qorvane::DeviceStateChange {
public:
    explicit StateListener(QorManager& link) : m_link(link) {}
    void onDeviceStateChange(const std::shared_ptr<Qorvane::Qor_Device>& device,
                             Qorvane::Qor_DeviceState oldState,
                             Qorvane::Qor_DeviceState newState) override {
        using State = Qorvane::Qor_DeviceState;
        if (!device) return;
        if (newState == State::Open) {
            // The library holds the device's listeners while it tells them, and a listener
            // added from the window waits for that: the output mode asked of the device is
            // waited for on the link's own thread instead.
            m_link.m_openQueue->async([&link = m_link, device] {
                // Lost meanwhile: the loss is what the designer is told, not a refusal.
                if (!device->isOpen()) return;
                DeviceRef listed = link.findDevice(device.get());
                link.deviceBecameOpen(listed ? listed : std::make_shared<QorLinkedDevice>(device));
            });
            return;
        }
        // A close the user asked for ends in Closed; a lost connection in one of these. Told
        // at once, while the library still knows the device's identity.
        const bool wasOpen = oldState == State::Open || oldState == State::OpenPartial;
        if (wasOpen && (newState == State::ErrorDisconnected || newState == State::Error))
            m_link.deviceLostWhileOpen(device);
    }

private:
    QorManager& m_link;
};

class QorManager::ClockListener : public Tarnwick::DMXTimerProtocol {
public:
    explicit ClockListener(QorManager& link) : m_link(link) {}
    void onTimerStart() override {}
    void onDataChange(int64_t universe, int64_t address, uint8_t value) override {
        m_link.onDataChange(universe, address, value);
    }
    void onTimerTick(double) override { m_link.onTimerTick(); }
    void onTimerStop() override {}

private:
    QorManager& m_link;
};

QorManager::QorManager(EffectEngine& engine, OutputNoticeSlot& notices)
    : m_engine(engine),
      m_notices(notices),
      m_enumerateQueue(Platform::DispatchQueue::makeSerial("enumerate")),
      m_openQueue(Platform::DispatchQueue::makeSerial("deviceOpens")),
      m_enumerate(std::make_shared<EnumerateListener>(*this)),
      m_state(std::make_shared<StateListener>(*this)),
      m_clock(std::make_shared<ClockListener>(*this)),
      m_recovery({[this] { return libraryDevices ? libraryDevices() : DeviceList{}; },
                  [this](const Device& found, const Device& lost) { return reopen(found, lost); },
                  [] { return int64_t(Qorvane::Qor::libQRV().getLastError()); },
                  [this](const std::string& name, const Device& device) {
                      m_notices.outputDeviceLost(name, device);
                  },
                  [this] { m_notices.outputDeviceBack(); },
                  [this](const std::string& name, int64_t code, const Device& device) {
                      m_notices.outputDeviceNotBack(name, code, device);
                  }}) {
    enumerate = [] { return Qorvane::Qor::libQRV().enumerate(true, true); };
    libraryDevices = [] {
        auto& qor = Qorvane::Qor::libQRV();
        DeviceList list;
        const int64_t n = qor.getDeviceCount();
        for (int64_t i = 0; i < n; ++i)
            if (auto device = qor.getDevice(uint32_t(i))) list.push_back(device);
        return list;
    };
    m_buffers = m_engine.dmxBuffers.size();
}

QorManager::~QorManager() {
    // The enumeration and the opens still queued must not outlive the link.
    m_enumerateQueue->sync([] {});
    m_openQueue->sync([] {});
}

QorManager& QorManager::shared() { return ProcessWide<QorManager>::get("QorManager"); }

OutputNoticeSlot& QorManager::sharedNotices() {
    // Never destroyed, as the link that tells it.
    static auto* notices = new OutputNoticeSlot;
    return *notices;
}

Lazy<const DeviceChoice> QorManager::sharedChoice() {
    return Lazy<const DeviceChoice>(+[]() -> const DeviceChoice& { return shared(); });
}

void QorManager::log(const std::string& line) const { linkLog(logSink, line); }

void QorManager::addDevice(const std::shared_ptr<Qorvane::Qor_Device>& device) {
    if (device && !findDevice(device.get())) addDevice(std::make_shared<QorLinkedDevice>(device));
}

void QorManager::addDevice(const DeviceRef& device) {
    if (!device) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& d : m_devices)
        if (d->identity() == device->identity()) return;
    m_devices.push_back(device);
}

std::vector<QorManager::DeviceRef> QorManager::devices() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices;
}

QorManager::DeviceRef QorManager::findDevice(const void* identity) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& d : m_devices)
        if (d->identity() == identity) return d;
    return nullptr;
}

void QorManager::setCurrentDevice(const std::shared_ptr<Qorvane::Qor_Device>& device) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_currentDevice = device;
        m_reopenedInPlace.reset();
    }
    m_recovery.userChose(device);
}

void QorManager::deviceLostWhileOpen(const std::shared_ptr<Qorvane::Qor_Device>& device) {
    if (!device || device != currentDevice()) return;
    m_recovery.deviceLost(device, device->getUID(), device->getDeviceName());
}

OutputRecovery::Reopened QorManager::reopen(const std::shared_ptr<Qorvane::Qor_Device>& found,
                                            const std::shared_ptr<Qorvane::Qor_Device>& lost) {
    using Reopened = OutputRecovery::Reopened;
    if (!found) return Reopened::NotTried;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The user chose another device (or none) since the loss: nothing is opened for them.
        // The one an earlier reopen put in the lost one's place is still the one looked for.
        const auto inPlace = m_reopenedInPlace;
        if (lost && m_currentDevice != lost && !(inPlace && m_currentDevice == inPlace))
            return Reopened::NotTried;
        bool listed = false;
        for (const auto& d : m_devices) listed = listed || d->identity() == found.get();
        // In the lost one's row (or its stand-in's), so the list keeps its order.
        for (auto& d : m_devices)
            if (!listed && lost &&
                (d->identity() == lost.get() || (inPlace && d->identity() == inPlace.get()))) {
                d = std::make_shared<QorLinkedDevice>(found);
                listed = true;
            }
        if (!listed) m_devices.push_back(std::make_shared<QorLinkedDevice>(found));
        m_currentDevice = found;
        m_reopenedInPlace = found;
    }
    found->removeDeviceStateChangeListener(m_state);
    found->addDeviceStateChangeListener(m_state);
    const bool opened = found->isOpen() || found->open(true);
    // Chosen otherwise while it opened: it is not left open beside the user's choice, and its
    // refusal is no longer the designer's concern.
    if (currentDevice() != found) {
        if (opened) found->close();
        return Reopened::NotTried;
    }
    return opened ? Reopened::Open : Reopened::Refused;
}

std::shared_ptr<Qorvane::Qor_Device> QorManager::currentDevice() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentDevice;
}

size_t QorManager::bufferCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffers;
}

bool QorManager::startEnumeration() {
    bool idle = false;
    if (!m_isEnumerating.compare_exchange_strong(idle, true)) return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices.clear();
    }
    auto run = enumerate;
    m_enumerateQueue->async([this, run] {
        if (!run || run()) return;
        // Any other failure with no end reported was refused at its start: nothing would ever
        // end it.
        const int64_t code = Qorvane::Qor::getLastError();
        if (code == kTimeOutError || code == kBusFailedError) return;
        const std::string why = Qorvane::Qor::getLastErrorDescription();
        if (!m_isEnumerating.exchange(false)) return;
        log("enumeration refused: " + why);
        m_notices.enumerationRefused(why);
    });
    return true;
}

void QorManager::onBusError() { log("bus Error Warning"); }

void QorManager::onEndEnumerate() { m_isEnumerating = false; }

void QorManager::growBuffers(int64_t universes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (universes <= int64_t(m_buffers)) return;
    m_buffers = size_t(universes);
    m_engine.dmxBuffers.resize(m_buffers);
}

void QorManager::deviceBecameOpen(const DeviceRef& device) {
    if (!device) return;
    addDevice(device);
    const int64_t n = device->universeCount();
    if (n <= 0) return;
    std::string why;
    // Refused, the device shows none of the live output the canvas plays: the designer is told.
    if (!device->setOutputMode(&why)) {
        log("live output refused: " + why);
        m_notices.outputRefused(device->name(), why);
    }
    growBuffers(n);
}

void QorManager::onDataChange(int64_t universe, int64_t address, int64_t value) {
    if (universe < 0 || universe >= int64_t(bufferCount())) return;
    if (address < 0 || address >= DmxUniverseBuffer::kSize || value < 0 || value > 255) return;
    m_engine.dmxBuffers.setValue(universe, address, uint8_t(value));
}

void QorManager::onTimerTick() {
    // The frame the last tick computed leaves at this tick's mark; the next one is computed
    // after, so the sends never wait for the effects.
    sendFrames();
    computeFrame();
}

void QorManager::computeFrame() { m_engine.run(); }

void QorManager::stopSends() {
    std::lock_guard<std::mutex> tick(m_tickMutex);
    m_sends.stop();
}

void QorManager::sendFrames() {
    std::lock_guard<std::mutex> tick(m_tickMutex);
    size_t buffers = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tickDevices = m_devices;
        buffers = m_buffers;
    }
    // The workers wake while the universes are read, so their wake-up is not added after it,
    // and each asks its own device how many it takes: only devices open now get frames.
    size_t read = 0;
    const auto prepare = [this, buffers, &read] {
        // One read of the tick's universes for every device: a value another thread sets
        // meanwhile reaches all of them in the same tick, never one device before another.
        if (m_tickDevices.empty()) return size_t(0);
        if (m_tickFrames.size() < buffers) m_tickFrames.resize(buffers);
        for (; read < buffers; ++read) {
            const auto buffer = m_engine.dmxBuffers.buffer(read);
            if (!buffer) break;
            m_tickFrames[read] = buffer->snapshot();
        }
        return m_tickDevices.size();
    };
    m_sends.run(m_tickDevices.size(), prepare, [this, buffers, &read](size_t k) {
        LinkedDevice& device = *m_tickDevices[k];
        const int64_t universes = device.tickUniverses();
        if (universes <= 0) return;
        const size_t count = std::min({buffers, size_t(universes), read});
        device.sendTick(m_tickFrames.data(), count);
    });
    // A device removed from the list is not kept alive by the tick.
    m_tickDevices.clear();
}

}  // namespace Plendra
