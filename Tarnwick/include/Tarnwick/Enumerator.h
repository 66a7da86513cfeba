#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/DispatchTimer.h"
#include "Tarnwick/EnumeratorListener.h"
#include "Tarnwick/NetworkDevice.h"
#include "Tarnwick/UdpSocket.h"

namespace Tarnwick {

// A discovery run of older network devices on UDP 2430: eleven cycles, 250 ms
// apart, each sending the kind's request to the host's broadcast address and
// to 255.255.255.255; every accepted reply becomes a new device. An adapter the
// settings name that is down is passed over (only 255.255.255.255 is polled) and
// the listener is told `std::errc::network_down` through onEnumerationError, as
// the cycle finds it down; the run goes on.
class Enumerator : public UdpSocketDelegate, public std::enable_shared_from_this<Enumerator> {
public:
    static constexpr auto cycleInterval = std::chrono::milliseconds(250);
    static constexpr int lastCycle = 10;

    static std::shared_ptr<Enumerator> make();

    // `druneClass` absent: not a device class, nothing happens.
    void enumerate(std::shared_ptr<EnumeratorListener> listener,
                   std::optional<NetworkDeviceKind> druneClass);
    void enumerateAgain(std::optional<NetworkDeviceKind> druneClass, int times);

    void didReceiveData(const std::vector<std::uint8_t>& data,
                        const std::string& fromHost) override;

    static std::vector<std::uint8_t> requestFor(NetworkDeviceKind kind);

private:
    Enumerator();
    void sendCycle(NetworkDeviceKind kind);
    void scheduleNext(NetworkDeviceKind kind, int times);
    void tellIfAdapterDown(bool down);
    std::shared_ptr<UdpSocket> socket();

    std::shared_ptr<UdpSocket> m_socket;
    std::mutex m_mutex;
    std::shared_ptr<EnumeratorListener> m_listnerEnumerate;
    bool m_parvo7b = false;
    bool m_drune3 = false;
    bool m_drune1 = false;
    bool m_adapterDownTold = false;
};

}  // namespace Tarnwick
