#include "HardwareLink/QorLinkedDevice.h"

#include <algorithm>

#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_ErrorCode.h"

namespace Plendra {

QorLinkedDevice::QorLinkedDevice(std::shared_ptr<Qorvane::Qor_Device> device)
    : m_device(std::move(device)) {}

QorLinkedDevice::~QorLinkedDevice() = default;

std::shared_ptr<Qorvane::Qor_DmxIoInterface> QorLinkedDevice::dmx() {
    return m_device ? m_device->getInterface<Qorvane::Qor_DmxIoInterface>(
                          Qorvane::Qor_InterfaceType::DmxIo)
                    : nullptr;
}

bool QorLinkedDevice::isOpen() { return m_device && m_device->isOpen(); }

int64_t QorLinkedDevice::universeCount() {
    auto io = dmx();
    if (!io) return 0;
    return std::clamp<int64_t>(io->getUniversesCount(), 0, kMaxUniverses);
}

int64_t QorLinkedDevice::tickUniverses() {
    if (!isOpen()) return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& io = tickIo();
    const int64_t n = io ? std::clamp<int64_t>(io->getUniversesCount(), 0, kMaxUniverses) : 0;
    // No flush follows a tick without universes.
    if (n == 0) m_tickIo.reset();
    return n;
}

const std::shared_ptr<Qorvane::Qor_DmxIoInterface>& QorLinkedDevice::tickIo() {
    if (!m_tickIo) {
        m_tickIo = dmx();
        if (m_tickIo && m_tickIo->getHandle() != m_portsInterface) {
            forgetPorts();
            m_portsInterface = m_tickIo->getHandle();
        }
    }
    return m_tickIo;
}

bool QorLinkedDevice::setOutputMode(std::string* why) {
    auto io = dmx();
    // Read on this thread, the one the library failed on.
    auto refused = [why] {
        if (why) *why = Qorvane::Qor::getLastErrorDescription();
        return false;
    };
    if (!io) return refused();
    // A device with no mode to switch to says so; its universes alone take the output mode.
    if (!io->setDmxIoMode() &&
        Qorvane::Qor::getLastError() != Qorvane::Qor_ErrorCode::Qor_Error_Qor_NotSupported)
        return refused();
    bool ok = true;
    const int64_t n = universeCount();
    for (int64_t u = 0; u < n; ++u)
        if (!io->getDmxUniverse(u)->setIoMode(Qorvane::Qor_DmxUniverse::Qor_IoMode::qor_Output) &&
            ok)
            ok = refused();
    return ok;
}

std::string QorLinkedDevice::name() { return m_device ? m_device->getDeviceName() : std::string(); }

void QorLinkedDevice::send(int64_t universe, const Frame& values) {
    std::lock_guard<std::mutex> lock(m_mutex);
    queue(universe, values);
}

void QorLinkedDevice::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    sendBatch();
    m_tickIo.reset();
}

void QorLinkedDevice::sendTick(const Frame* frames, size_t count) {
    // One hold of the lock for the tick, not one a universe.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < count; ++i) queue(int64_t(i), frames[i]);
    sendBatch();
    m_tickIo.reset();
}

void QorLinkedDevice::queue(int64_t universe, const Frame& values) {
    if (universe < 0 || universe >= kMaxUniverses) return;
    // Asked once a tick, not once a universe: the tick's frames all go to one interface.
    if (!tickIo()) return;
    if (int64_t(m_universes.size()) <= universe) m_universes.resize(size_t(universe) + 1);
    Universe& u = m_universes[size_t(universe)];
    // A caller that never flushes still sends, a tick's worth at a time; a universe sent
    // again before the flush sends its queued frame first, while its values are as given.
    if (u.queued || m_batch.size() >= size_t(kMaxUniverses)) sendBatch();
    if (!u.port) {
        u.port = m_tickIo->getDmxUniverse(universe);
        // The library answers a universe it lacks with an invalid one, never none; a null
        // here would be a frame for nowhere.
        if (!u.port) return;
        u.handle = u.port->getHandle();
    }
    // Not copied: the tick's frames stay in place until the flush, and a copy a universe
    // and device was one more cold write of every frame.
    m_batch.add(u.handle, values);
    u.queued = true;
}

void QorLinkedDevice::sendBatch() {
    if (!m_batch.send()) forgetPorts();
    m_batch.clear();
    for (Universe& u : m_universes) u.queued = false;
}

void QorLinkedDevice::forgetPorts() {
    for (Universe& u : m_universes) {
        u.port.reset();
        u.handle = 0;
    }
}

}  // namespace Plendra
