// Round trip of a small stamped request through the packet-waiter dispatcher
// while 1, 16 or 64 device connections are subscribed. The peers are loopback
// sockets of this program that echo each 18-byte request as a 22-byte reply;
// requests go to the connections in turn.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"

namespace {

using C = Qor_OrbNetConstant;

class BenchDevice : public Qor_OrbNetWaiterDevice {
public:
    const char* getKemID() const override { return C::getKemId(C::NetDevice_Parvo11A); }
    uint32_t getPacketSize(uint16_t opCode, bool reply) const override {
        return Qor_OrbNetPacketSizes::getPacketSizeStatic(opCode, reply);
    }
    Qor_TcpSocket* getWaiterSocket() const override { return socket.get(); }
    bool dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter*) override { return true; }
    void stopTcpCommunication() override {}
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter*) override { return true; }

    std::unique_ptr<Qor_TcpSocket> socket = std::make_unique<Qor_TcpSocket>();
    int peer = -1;
};

// N connections to loopback peers, all subscribed, and one thread answering them.
class Setup {
public:
    explicit Setup(int count) : devices(size_t(count)) {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ok = ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
             ::listen(listener, count) == 0 &&
             ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        for (BenchDevice& device : devices) {
            ok = ok && device.socket->connectToHost(Qor_HostAddress(0x7F000001u),
                                                    ntohs(address.sin_port), 2000);
            device.peer = ok ? ::accept(listener, nullptr, nullptr) : -1;
            ok = ok && device.peer >= 0 && dispatcher.subscribeTcpSocket(device.socket.get());
        }
        ::close(listener);
        echo = std::thread([this] { answer(); });
    }
    ~Setup() {
        stop = true;
        echo.join();
        for (BenchDevice& device : devices) {
            dispatcher.unsubscribeTcpSocket(device.socket.get(),
                                            Qor_Error_Qor_Network_ConnectionAborted);
            if (device.peer >= 0) ::close(device.peer);
        }
    }

    Qor_PacketWaiters dispatcher;
    std::vector<BenchDevice> devices;
    bool ok = false;

private:
    void answer() {
        std::vector<pollfd> fds;
        for (const BenchDevice& device : devices) fds.push_back({device.peer, POLLIN, 0});
        while (!stop) {
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            for (pollfd& fd : fds) {
                if (!(fd.revents & POLLIN)) continue;
                uint8_t reply[22] = {};
                if (::recv(fd.fd, reply, 18, MSG_WAITALL) != 18) return;
                if (::send(fd.fd, reply, sizeof(reply), MSG_NOSIGNAL) != ssize_t(sizeof(reply)))
                    return;
            }
        }
    }

    std::atomic<bool> stop{false};
    std::thread echo;
};

void BM_DispatcherRoundTrip(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    if (!setup.ok) {
        state.SkipWithError("no loopback connections");
        return;
    }
    uint64_t stamp = 0;
    for (auto _ : state) {
        BenchDevice& device = setup.devices[stamp % setup.devices.size()];
        C::TcpGetCryptoState request(C::NetDevice_Parvo11A, ++stamp);
        Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, &device);
        setup.dispatcher.addPacketWaiter(&waiter);
        device.socket->sendAll(&request, sizeof(request));
        const bool replied = waiter.wait(5000);
        setup.dispatcher.removePacketWaiter(&waiter);
        if (!replied) {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_DispatcherRoundTrip)->Arg(1)->Arg(16)->Arg(64)->UseRealTime();
