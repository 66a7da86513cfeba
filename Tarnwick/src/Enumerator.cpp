#include "Tarnwick/Enumerator.h"

#include <system_error>
#include <utility>

#include "Tarnwick/Drune1.h"
#include "Tarnwick/Drune3.h"
#include "Tarnwick/EnumerationRequest.h"
#include "Tarnwick/NetworkUtility.h"
#include "Tarnwick/Parvo7B.h"
#include "Tarnwick/SocketManager.h"

namespace Tarnwick {

Enumerator::Enumerator()
    : m_socket(SocketManager::sharedInstance().getUdpSocket(NetworkDevice::PORT_ENUMERATION)) {}

std::shared_ptr<Enumerator> Enumerator::make() {
    return std::shared_ptr<Enumerator>(new Enumerator());
}

std::vector<std::uint8_t> Enumerator::requestFor(NetworkDeviceKind kind) {
    switch (kind) {
        case NetworkDeviceKind::drune1:
            return Drune1::enumerate();
        case NetworkDeviceKind::parvo7B:
            return Parvo7B::enumerate();
        case NetworkDeviceKind::drune3:
            return Drune3::enumerate();
        case NetworkDeviceKind::networkDevice:
            break;
    }
    return NetworkDevice::enumerate();
}

std::shared_ptr<UdpSocket> Enumerator::socket() {
    std::lock_guard lock(m_mutex);
    return m_socket;
}

void Enumerator::enumerate(std::shared_ptr<EnumeratorListener> listener,
                           std::optional<NetworkDeviceKind> druneClass) {
    // A Parvo7B disconnect closes the shared port's socket: each run takes the port's current
    // one, which the manager reopens when closed.
    auto udp = SocketManager::sharedInstance().getUdpSocket(NetworkDevice::PORT_ENUMERATION);
    {
        std::lock_guard lock(m_mutex);
        m_socket = udp;
    }
    udp->setIPv6Enabled(false);
    if (!druneClass) return;
    if (listener) {
        {
            std::lock_guard lock(m_mutex);
            m_listnerEnumerate = listener;
        }
        udp->setDelegate(weak_from_this());
        std::error_code error;
        if (!udp->beginReceiving(error) || !udp->enableBroadcast(true, error)) {
            listener->onEnumerationError(error);
            return;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // Each run tells of a named adapter that is down, once while it stays down.
        m_adapterDownTold = false;
        if (*druneClass == NetworkDeviceKind::parvo7B)
            m_parvo7b = true;
        else if (*druneClass == NetworkDeviceKind::drune3)
            m_drune3 = true;
        else if (*druneClass == NetworkDeviceKind::drune1)
            m_drune1 = true;
    }
    sendCycle(*druneClass);
    scheduleNext(*druneClass, 1);
}

void Enumerator::enumerateAgain(std::optional<NetworkDeviceKind> druneClass, int times) {
    if (!druneClass) return;
    sendCycle(*druneClass);
    if (times >= lastCycle) {
        std::shared_ptr<EnumeratorListener> listener;
        {
            std::lock_guard lock(m_mutex);
            listener = m_listnerEnumerate;
        }
        if (listener) listener->onEndEnumerate();
        return;
    }
    scheduleNext(*druneClass, times + 1);
}

void Enumerator::sendCycle(NetworkDeviceKind kind) {
    // Read once: the broadcast and the state told are the same adapter's.
    const NetworkUtility::Reading adapters = NetworkUtility::read();
    tellIfAdapterDown(adapters.namedDown);
    const auto request = requestFor(kind);
    const auto udp = socket();
    udp->sendData(request, adapters.broadcast, NetworkDevice::PORT_ENUMERATION, -1, 100);
    udp->sendData(request, "255.255.255.255", NetworkDevice::PORT_ENUMERATION, -1, 101);
}

void Enumerator::tellIfAdapterDown(bool down) {
    std::shared_ptr<EnumeratorListener> listener;
    {
        std::lock_guard lock(m_mutex);
        const bool told = std::exchange(m_adapterDownTold, down);
        if (!down || told) return;
        listener = m_listnerEnumerate;
    }
    if (listener) listener->onEnumerationError(std::make_error_code(std::errc::network_down));
}

void Enumerator::scheduleNext(NetworkDeviceKind kind, int times) {
    auto timer = std::make_shared<std::shared_ptr<Platform::DispatchTimer>>();
    try {
        // Each cycle on a queue of its own; the pending cycle keeps the run alive.
        auto queue = Platform::DispatchQueue::makeSerial("enumerator");
        auto self = shared_from_this();
        *timer = std::make_shared<Platform::DispatchTimer>(queue, [self, kind, times, timer] {
            // The timer may not end itself from its own run: handed on to be dropped.
            Platform::DispatchQueue::globalBackground()->async([dropped = std::move(*timer)] {});
            self->enumerateAgain(kind, times);
        });
        (*timer)->scheduleOnce(cycleInterval);
    } catch (const std::system_error& refused) {
        // No thread for the next cycle (memory or the thread limit run out): the run ends here
        // with the system's reason, rather than never.
        timer->reset();
        std::shared_ptr<EnumeratorListener> listener;
        {
            std::lock_guard lock(m_mutex);
            listener = m_listnerEnumerate;
        }
        if (!listener) return;
        listener->onEnumerationError(refused.code());
        listener->onEndEnumerate();
    }
}

void Enumerator::didReceiveData(const std::vector<std::uint8_t>& data,
                                const std::string& fromHost) {
    if (fromHost.empty() || fromHost == "0.0.0.0" || !NetworkUtility::isValidIpAddress(fromHost))
        return;
    if (fromHost == NetworkUtility::getLocalAddress()) return;
    EnumerationRequest reply;
    reply.dataToRequest(data);
    const std::string id = reply.identifier();
    bool drune1 = false, drune3 = false, parvo7b = false;
    std::shared_ptr<EnumeratorListener> listener;
    {
        std::lock_guard lock(m_mutex);
        drune1 = m_drune1;
        drune3 = m_drune3;
        parvo7b = m_parvo7b;
        listener = m_listnerEnumerate;
    }
    std::shared_ptr<NetworkDevice> device;
    if (id == "Drune_U1" && drune1) {
        if (reply.opCode != Drune1::opCodePollReply) return;
        auto found = Drune1::make(reply.name, fromHost);
        found->setSerial(reply.serial32);
        found->password = reply.password;
        device = found;
    } else if (id == "Drune_3A" && drune3) {
        if (reply.opCode != Drune3Protocol::opCodePollReply &&
            reply.opCode != Drune3Protocol::opCodePollReply2)
            return;
        device = Drune3::make(reply.name, fromHost);
        device->setSerial(reply.serial32);
        device->setFirmwareVersion(static_cast<float>(reply.firmwareVersion) / 100.0f);
    } else if (id == "Parvo_7B" && parvo7b) {
        if (reply.opCode != Parvo7B::opCodePollReply) return;
        device = Parvo7B::make(reply.name, fromHost);
        device->setSerial(reply.serial32);
        device->firmwareVersion = static_cast<float>(reply.firmwareVersion) / 100.0f;
        device->setFirmwareVersion(device->firmwareVersion);
    } else {
        return;
    }
    if (listener) listener->onDeviceFound(device);
}

}  // namespace Tarnwick
