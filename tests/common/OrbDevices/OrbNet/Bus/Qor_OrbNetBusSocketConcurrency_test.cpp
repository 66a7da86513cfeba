#include <atomic>
#include <chrono>
#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_UdpSocket.h"
#include "OrbNetBusFixture.h"

namespace {

class OrbNetBusSocketConcurrency : public OrbNetBusFixture {};

}  // namespace

// The bus's socket renewed again and again while a device's frames go out through it: every
// frame leaves and reaches the device, and the receive thread reads the renewed socket (a
// search hears the device's reply). Once the teardown began a renewal racing it is refused:
// the socket stays shut down, nothing binds it again.
TEST_F(OrbNetBusSocketConcurrency, RenewalsBesideFramesAndTheTeardown) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"serial", "4343"}});
    ASSERT_EQ(1u, enumerateQuickly(400)) << errorLines();
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true) && device->setDmxIoMode()) << errorLines();
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    ASSERT_TRUE(universe && universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_UdpSocket* socket = bus()->getUdpSocket();
    ASSERT_NE(socket, nullptr);
    const size_t before = emulator->records("dmx").size();

    std::atomic<bool> sending{true};
    std::atomic<int> sent{0}, failed{0};
    std::thread frames([&] {
        Qor_DmxSecuredBuffer frame(512);
        for (int i = 0; i < 400 && sending; ++i) {
            frame.setValue(0, static_cast<uint8_t>(i));
            if (universe->sendDmx(frame))
                ++sent;
            else
                ++failed;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int renewals = 0;
    for (; renewals < 40; ++renewals) {
        if (bus()->renewUdpSocket() != socket) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sending = false;
    frames.join();
    EXPECT_EQ(40, renewals) << Qor_Object::getLastErrorDescription();
    EXPECT_GT(sent.load(), 0);
    EXPECT_EQ(0, failed.load()) << errorLines();
    EXPECT_TRUE(waitUntil(
        [&] { return emulator->records("dmx").size() >= before + size_t(sent.load()); }, 5000))
        << emulator->records("dmx").size() - before << " of " << sent.load();
    EXPECT_TRUE(bus()->findDevice(4343)) << Qor_Object::getLastErrorDescription();

    std::atomic<int> renewedMeanwhile{0};
    std::thread renewer([&] {
        for (int i = 0; i < 100000 && bus()->renewUdpSocket(); ++i) ++renewedMeanwhile;
    });
    waitUntil([&] { return renewedMeanwhile > 3; }, 3000);
    bus()->pAboutToBeDestroyed();
    renewer.join();
    EXPECT_EQ(nullptr, bus()->renewUdpSocket());
    const uint8_t byte = 0;
    EXPECT_FALSE(socket->sendTo(&byte, 1, Qor_HostAddress::getHostByName("10.77.0.5"), 9))
        << "the socket was bound again after the teardown shut it down";
}
