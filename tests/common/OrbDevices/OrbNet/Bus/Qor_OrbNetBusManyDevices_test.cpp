#include <cstring>
#include <set>

#include "OrbNetBusFixture.h"
#include "Runtime/Qor_HighResolutionTimer.h"

namespace {

// The datagrams the namespace's UDP sockets lost because their receive buffer was full.
long udpReceiveBufferErrors() {
    std::FILE* file = std::fopen("/proc/net/snmp", "r");
    if (!file) return -1;
    char names[512] = {}, values[512] = {};
    long errors = -1;
    while (std::fgets(names, sizeof names, file)) {
        if (std::strncmp(names, "Udp:", 4) != 0 || !std::fgets(values, sizeof values, file))
            continue;
        // The header line names the columns; the next line holds their values.
        char* nameSave = nullptr;
        char* valueSave = nullptr;
        char* name = strtok_r(names, " \n", &nameSave);
        char* value = strtok_r(values, " \n", &valueSave);
        while (name && value) {
            if (std::strcmp(name, "RcvbufErrors") == 0) errors = std::atol(value);
            name = strtok_r(nullptr, " \n", &nameSave);
            value = strtok_r(nullptr, " \n", &valueSave);
        }
        break;
    }
    std::fclose(file);
    return errors;
}

// A device whose check (the open and close of discovery) takes a while, as over a busy
// network: a venue's worth of them outlasts the enumeration's collection time.
class SlowCheckModel : public TestOrbNetModel {
public:
    SlowCheckModel(NetDeviceType type, const Qor_HostAddress& address, const Qor_HostAddress& mask,
                   uint16_t port, Qor_OrbNetBus* bus)
        : Qor_Object("SlowCheckModel"),
          Qor_OrbEthernetInterface(this),
          TestOrbNetModel(type, address, mask, port, bus) {}
    static constexpr uint32_t CheckMs = 200;
    static Qor_OrbNetDevice* create(NetDeviceType type, const Qor_HostAddress& address,
                                    const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                    const DeviceInfo4& record) {
        auto* device = new SlowCheckModel(type, address, mask, record.directPort, bus);
        device->pUpdateDeviceInfo(record);
        return device;
    }
    bool initialize(bool full) override {
        if (!full) Qor_Thread::msleep(CheckMs);
        return TestOrbNetModel::initialize(full);
    }
};

}  // namespace

// A venue's worth of devices on one network: each emulated at an address of its own on the
// namespace's veth, all answering the same broadcast polls at once.
class OrbNetBusManyDevices : public OrbNetBusFixture {
protected:
    // Devices at 10.77.0.first .. first + count - 1 (the addresses the veth lacks added).
    void startDevices(int first, int count) {
        for (int last = first; last < first + count; ++last) {
            if (last != 5 && last != 6 && last != 7 && last != 9) {
                ASSERT_TRUE(
                    netNamespace().ip("addr add 10.77.0." + std::to_string(last) + "/24 dev va"));
            }
            devices.push_back(startDevice(last));
            ASSERT_TRUE(devices.back()->isRunning());
        }
    }
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> devices;
};

// 200 devices answer every poll of one enumeration within a few milliseconds: the burst is
// held until read, and each device is listed once, in address order.
TEST_F(OrbNetBusManyDevices, OneEnumerationListsEveryDeviceOfABurstOnceInAddressOrder) {
    constexpr int First = 10, Count = 200;
    startDevices(First, Count);
    ASSERT_FALSE(HasFatalFailure());
    const long lostBefore = udpReceiveBufferErrors();
    ASSERT_GE(lostBefore, 0);
    ASSERT_EQ(unsigned(Count), enumerateQuickly(3000)) << errorLines();
    EXPECT_EQ(lostBefore, udpReceiveBufferErrors());
    std::set<uint32_t> serials;
    uint32_t previous = 0;
    for (unsigned index = 0; index < unsigned(Count); ++index) {
        auto* device = dynamic_cast<Qor_OrbNetDevice*>(bus()->getDevice(index));
        ASSERT_NE(nullptr, device);
        const uint32_t address = device->getLocalNetworkAddress().toIPv4Address();
        EXPECT_LT(previous, address) << index;
        previous = address;
        serials.insert(device->getSerialNumber());
    }
    EXPECT_EQ(size_t(Count), serials.size());
}

// 100 devices whose checks take 200 ms each, far more than the check workers hold at once and
// longer than the collection time: the enumeration ends with every one of them listed, so
// the list the app rebuilds at its end shows them all.
TEST_F(OrbNetBusManyDevices, EnumerationEndsWithEveryDeviceItsChecksOutlasted) {
    constexpr int First = 10, Count = 100;
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Varn1A, &SlowCheckModel::create,
                                 &TestOrbNetModel::createManual);
    startDevices(First, Count);
    ASSERT_FALSE(HasFatalFailure());
    const Qor_HighResolutionTimer timer;
    EXPECT_EQ(unsigned(Count), enumerateQuickly(800)) << errorLines();
    // The checks' own time, not the end's limit: the end went as soon as they were done.
    EXPECT_LT(timer.getElapsedMilliSeconds(), Qor_OrbNetBus::EndChecksWaitMs);
}
