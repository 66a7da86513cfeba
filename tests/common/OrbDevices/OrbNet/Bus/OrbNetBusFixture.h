#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbDevices/TestOrbNetModel.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

// The library and its OrbNet bus inside a network namespace of the test's own, entered
// by the test's thread (every library thread then starts there too): the host is
// 10.77.0.1 on the namespace's veth, each emulated device another address on it.
// Broadcasts never leave the namespace; it is removed after the test.
class OrbNetBusFixture : public ::testing::Test {
public:
    using Settings = OrbNetEmulatorProcess::Settings;
    static constexpr const char* Host = "10.77.0.1";

    // The link each family's device speaks, as the devices define it (not as the
    // library picks it): emulators of these families are set from this table.
    struct FamilyLink {
        const char* familyId;
        Qor_OrbNetConstant::NetDeviceType type;
        const char* cipher;
    };
    static constexpr FamilyLink FamilyLinks[] = {
        {"Drune_3A", Qor_OrbNetConstant::NetDevice_Drune3A, "ecc-aes256"},
        {"Parvo_7B", Qor_OrbNetConstant::NetDevice_Parvo7B, "simple-aes"},
        {"Drune_5A", Qor_OrbNetConstant::NetDevice_Drune5A, "ecc-aes256"},
        {"PARVO10A", Qor_OrbNetConstant::NetDevice_Parvo10A, "ecc-aes256"},
        {"Varn__1A", Qor_OrbNetConstant::NetDevice_Varn1A, "ecc-aes128"},
        {"Parvo11A", Qor_OrbNetConstant::NetDevice_Parvo11A, "ecc-aes128"},
        {"Parvo11B", Qor_OrbNetConstant::NetDevice_Parvo11B, "ecc-aes128"},
        {"Parvo11D", Qor_OrbNetConstant::NetDevice_Parvo11D, "ecc-aes128"},
        {"Varn__2A", Qor_OrbNetConstant::NetDevice_Varn2A, "ecc-aes128"},
    };
    static const FamilyLink* familyLink(const std::string& familyId) {
        for (const FamilyLink& link : FamilyLinks)
            if (familyId == link.familyId) return &link;
        return nullptr;
    }

    static bool waitUntil(const std::function<bool()>& condition, uint64_t timeOutMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOutMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Whether an enumeration or a device search holds the bus's enumeration lock (tried from a
    // thread of its own, the lock being recursive).
    static bool enumerationUnderWay(Qor_OrbNetBus* bus) {
        bool taken = false;
        std::thread([&] {
            taken = bus->enumerationLock().tryLock();
            if (taken) bus->enumerationLock().unlock();
        }).join();
        return !taken;
    }

    // The tests of the device base carry their frames on the Varn, Ek1 and Drune 1 families,
    // built as the plain test model while the fixture lives (a test model a derived fixture
    // registers still wins); a fixture of the families' own models passes false.
    explicit OrbNetBusFixture(bool plainModels = true) {
        if (!plainModels) return;
        for (auto type :
             {Qor_OrbNetConstant::NetDevice_Varn1A, Qor_OrbNetConstant::NetDevice_Varn2A,
              Qor_OrbNetConstant::NetDevice_Ek1, Qor_OrbNetConstant::NetDevice_Drune1}) {
            _savedModels.push_back(
                {type, Qor_OrbNetBus::discoveredCreator(type), Qor_OrbNetBus::manualCreator(type)});
            Qor_OrbNetBus::registerModel(type, &TestOrbNetModel::createDiscovered,
                                         &TestOrbNetModel::createManual);
        }
    }
    ~OrbNetBusFixture() override {
        for (const SavedModel& saved : _savedModels)
            Qor_OrbNetBus::registerModel(saved.type, saved.discovered, saved.manual);
    }

protected:
    void SetUp() override;
    void TearDown() override;

    // An emulated device at 10.77.0.<last>, answering broadcasts and allowed to connect
    // back to the host; extra settings win over the defaults. A family with a link
    // cipher gets its device's cipher, and the library its keys (unless provisionLinks
    // is cleared). With a namespace name the emulator runs there instead of in the test's.
    std::unique_ptr<OrbNetEmulatorProcess> startDevice(int last, const Settings& extra = {},
                                                       const std::string& namespaceName = {});
    // One frame out of the device's first universe, in output mode.
    static bool sendFrame(TestOrbNetModel* device, const std::vector<uint8_t>& values) {
        if (!device->setDmxIoMode()) return false;
        Qor_DmxUniverse* universe = device->getDmxUniverse(0);
        if (!universe || !universe->setIoMode(Qor_DmxUniverse::IoMode_Output)) return false;
        Qor_DmxSecuredBuffer buffer(static_cast<uint32_t>(values.size()));
        buffer.copyFrom(values.data(), static_cast<uint32_t>(values.size()));
        return universe->sendDmx(buffer);
    }
    // The library's settings for the family's link hold what the emulators use.
    void provisionLink(Qor_OrbNetConstant::NetDeviceType type, const std::string& publicKeyHex);
    Qor_OrbNetBus* bus() { return _bus; }
    const TestNetNamespace& netNamespace() const { return *_ns; }
    // Moves 10.77.0.<last> onto vb in a namespace of its own (null on failure), so that
    // what the library sends that device crosses the veth; start its emulator there.
    std::unique_ptr<TestNetNamespace> splitDeviceSide(int last) const;
    // The listed device at that address, or null.
    TestOrbNetModel* listed(const std::string& address);
    // Enumerates with a short collection time and returns the number of listed devices.
    unsigned enumerateQuickly(uint32_t delayMs = 800);
    // Read under the lock the library writes its lines under.
    std::string errorLines() const {
        Qor_MutexLocker locker(Qor_Debug::streamMutex());
        return _errors.str();
    }

    // Registered threads before the library existed.
    size_t threadsBefore = 0;
    TestSecretsFile secrets;
    std::vector<uint8_t> loginPrefix;
    // The emulators' link IV and fixed AES key.
    std::vector<uint8_t> linkIv, aesKey;
    bool provisionLinks = true;

private:
    struct SavedModel {
        Qor_OrbNetConstant::NetDeviceType type;
        Qor_OrbNetBus::DiscoveredModelCreator discovered;
        Qor_OrbNetBus::ManualModelCreator manual;
    };
    std::vector<SavedModel> _savedModels;
    std::unique_ptr<TestNetNamespace> _ns;
    int _originalNamespace = -1;
    Qor_OrbNetBus* _bus = nullptr;
    std::ostringstream _errors;
    std::ostream* _previousErrors = nullptr;
};

inline void OrbNetBusFixture::SetUp() {
    const std::string reason = TestNetNamespace::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    if (OrbNetEmulatorProcess::programPath().empty()) GTEST_SKIP() << "no emulator program";
    _ns = std::make_unique<TestNetNamespace>();
    ASSERT_TRUE(_ns->isReady());
    ASSERT_TRUE(_ns->addVethPair(
        {"10.77.0.1/24", "10.77.0.5/24", "10.77.0.6/24", "10.77.0.7/24", "10.77.0.9/24"}, true));
    _originalNamespace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = open(("/run/netns/" + _ns->name()).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(_originalNamespace, 0);
    ASSERT_GE(target, 0);
    const bool entered = setns(target, CLONE_NEWNET) == 0;
    ::close(target);
    ASSERT_TRUE(entered);

    loginPrefix = Qor_ToolRunner::randomBytes(15, 7);
    std::vector<uint8_t> ecc = Qor_ToolRunner::randomBytes(32, 11);
    ecc[0] &= 0x7F;
    secrets.set("login_key_prefix", loginPrefix);
    secrets.set("orbnet_emulator.ecc_private", ecc);
    linkIv = Qor_ToolRunner::randomBytes(16, 13);
    aesKey = Qor_ToolRunner::randomBytes(32, 17);
    secrets.set("orbnet_emulator.link_iv", linkIv);
    secrets.set("orbnet_emulator.aes_key", aesKey);
    secrets.write();

    threadsBefore = Qor_Thread::getRegisteredThreadCount();
    _previousErrors = Qor_MasterObject::instance().errorStream();
    Qor_Object::setClassErrorStream(&_errors);
    Qor_Qorstack* library = Qor_Qorstack::getInstance();
    ASSERT_NE(library, nullptr);
    library->getNetworksManager()->getUsedNetworks(true);
    _bus = Qor_OrbNetBus::getInstance();
    ASSERT_NE(_bus, nullptr);
}

inline void OrbNetBusFixture::TearDown() {
    Qor_OrbNetBus::destroyInstance();
    _bus = nullptr;
    if (Qor_Qorstack::pInstance()) Qor_Qorstack::destroyInstance();
    if (_previousErrors) Qor_Object::setClassErrorStream(_previousErrors);
    if (_originalNamespace >= 0) {
        EXPECT_EQ(setns(_originalNamespace, CLONE_NEWNET), 0);
        ::close(_originalNamespace);
        _originalNamespace = -1;
    }
    _ns.reset();
}

inline std::unique_ptr<OrbNetEmulatorProcess> OrbNetBusFixture::startDevice(
    int last, const Settings& extra, const std::string& namespaceName) {
    Settings settings{{"address", "10.77.0." + std::to_string(last)},
                      {"family", "Varn__1A"},
                      {"broadcast", "255.255.255.255"},
                      {"broadcast", "10.77.0.255"},
                      {"peer-net", "10.77.0.0/24"},
                      {"secrets", secrets.path()},
                      {"serial", std::to_string(1000000 + last)},
                      {"time-limit", "120"}};
    for (const auto& entry : extra) {
        bool replaced = false;
        for (auto& setting : settings)
            if (setting.first == entry.first && entry.first != "broadcast") {
                setting.second = entry.second;
                replaced = true;
            }
        if (!replaced) settings.push_back(entry);
    }
    const FamilyLink* link = nullptr;
    bool cipherChosen = false;
    for (const auto& setting : settings) {
        if (setting.first == "family") link = familyLink(setting.second);
        if (setting.first == "cipher") cipherChosen = true;
    }
    if (link && !cipherChosen) settings.push_back({"cipher", link->cipher});
    auto device = std::make_unique<OrbNetEmulatorProcess>(
        settings, namespaceName.empty() ? _ns->name() : namespaceName);
    EXPECT_TRUE(device->waitReady()) << device->errors();
    if (link && provisionLinks) {
        const std::string ready = device->readyLine();
        const size_t key = ready.find("public-key=");
        provisionLink(link->type,
                      key == std::string::npos ? std::string() : ready.substr(key + 11, 66));
    }
    return device;
}

inline void OrbNetBusFixture::provisionLink(Qor_OrbNetConstant::NetDeviceType type,
                                            const std::string& publicKeyHex) {
    if (!publicKeyHex.empty())
        secrets.set(Qor_OrbNetConstant::secretName(type, "ecc_qf"),
                    Qor_ToolRunner::fromHex(publicKeyHex));
    secrets.set(Qor_OrbNetConstant::secretName(type, "link_iv"), linkIv);
    secrets.set(Qor_OrbNetConstant::secretName(type, "aes_key"), aesKey);
    secrets.write();
}

inline std::unique_ptr<TestNetNamespace> OrbNetBusFixture::splitDeviceSide(int last) const {
    auto side = std::make_unique<TestNetNamespace>();
    const std::string address = "10.77.0." + std::to_string(last) + "/24";
    if (!side->isReady() || !_ns->ip("addr del " + address + " dev va") ||
        !_ns->ip("link set vb netns " + side->name()) ||
        !side->ip("addr add " + address + " dev vb") || !side->ip("link set vb up") ||
        !side->ip("route add default dev vb"))
        return nullptr;
    return side;
}

inline TestOrbNetModel* OrbNetBusFixture::listed(const std::string& address) {
    const Qor_HostAddress wanted = Qor_HostAddress::getHostByName(address);
    return dynamic_cast<TestOrbNetModel*>(_bus->getDeviceWithIp(wanted));
}

inline unsigned OrbNetBusFixture::enumerateQuickly(uint32_t delayMs) {
    _bus->setEnumerationDelay(delayMs);
    EXPECT_TRUE(_bus->enumerate(false, false));
    return _bus->getDeviceCount();
}
