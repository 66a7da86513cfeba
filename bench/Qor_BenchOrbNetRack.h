/*
 * Sets up a group of emulated devices on loopback for benchmarks that send through the library.
 * Constructing BenchOrbNetRack writes the link secrets, then for each device starts an emulator,
 * opens a device against it and makes a wrapper from that device's handle. Once all are open, the
 * process's threads and the emulators are moved to separate cores. An early return leaves ready
 * false and the text in error, so callers look at ready before using the devices. The destructor
 * undoes the steps, with the library going last.
 */
#pragma once

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Qor_BenchLoopbackVarn.h"
#include "Qorvane/Qor_Device.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// The Varn 1A family's model with as many universes as a rack device would have.
class BenchRackDevice : public TestOrbNetModel {
public:
    static constexpr auto Family = Qor_OrbNetConstant::NetDevice_Varn1A;

    // Qor_Object and Qor_OrbEthernetInterface are virtual bases, so this most derived class has to
    // initialise them itself; the initialisers in TestOrbNetModel are ignored for them.
    BenchRackDevice(const Qor_HostAddress& address, Qor_OrbNetBus* bus, const DeviceInfo4& record,
                    uint32_t universes)
        : Qor_Object("TestOrbNetModel"),
          Qor_OrbEthernetInterface(this),
          TestOrbNetModel(Family, address, Qor_HostAddress(255, 0, 0, 0), record.directPort, bus),
          _universes(universes) {
        pUpdateDeviceInfo(record);
    }
    uint32_t getUniversesCount() override { return _universes; }

private:
    uint32_t _universes;
};

// Rack devices on loopback emulators (`<prefix><10 + n>`, encrypted DMX, nothing recorded),
// opened with their agreed keys and wrapped as the app-facing objects wrap them.
struct BenchOrbNetRack {
    BenchOrbNetRack(int count, uint32_t universes, const std::string& addressPrefix) {
        Qor_Qorstack::getInstance();
        const std::string name = Qor_OrbNetConstant::secretName(BenchRackDevice::Family, "ecc_qf");
        // The suffix is 7 characters long: from a 13-character name like varn1a.ecc_qf the first 6
        // remain, varn1a. The secrets are then stored under the same model name the library looks
        // up.
        const std::string family = name.substr(0, name.size() - 7);  // without ".ecc_qf"
        // Must come before the loop, as each emulator is handed the path of this file when it
        // starts.
        benchLinkSecrets(secrets, family);
        bus = Qor_OrbNetBus::getInstance();
        Qor_initCWrapper();
        for (int d = 0; d < count; ++d) {
            const std::string address = addressPrefix + std::to_string(10 + d);
            emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(
                OrbNetEmulatorProcess::Settings{{"address", address},
                                                {"family", "Varn__1A"},
                                                {"cipher", "ecc-aes128"},
                                                {"secrets", secrets.path()},
                                                {"record-dmx", "off"},
                                                {"time-limit", "600"}}));
            if (!emulators.back()->waitReady() ||
                !benchModelPublicKey(secrets, *emulators.back(), family))
                return;
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = 1000001;
            record.directPort = 2431;
            auto* device = new BenchRackDevice(Qor_HostAddress::getHostByName(address), bus, record,
                                               universes);
            device->setPacketWaiters(bus->getPacketWaiters());
            // Listed before open, so the destructor also deletes a device whose open fails. After
            // such a return devices is one longer than wrappers.
            devices.push_back(device);
            addresses.push_back(address);
            if (!device->open(true) || !device->hasAgreedKey()) {
                error = Qor_Object::getLastErrorDescription();
                return;
            }
            wrappers.push_back(
                std::make_shared<Qorvane::Qor_Device>(Qor_CWrapper::handleFor(device)));
        }
        // Left until all devices are open, because only threads that already exist are found and
        // moved; later ones inherit the mask of the thread that starts them.
        keepEmulatorsApart();
        ready = true;
    }
    ~BenchOrbNetRack() {
        for (const auto& task : tasks("/proc/self/task"))
            sched_setaffinity(task, sizeof(benchCores), &benchCores);
        // Wrappers go first, while their handles and devices still exist, then the devices, then
        // the handle table, and the bus the devices were built on after them. The emulators are
        // members, so they end after this body.
        wrappers.clear();
        for (BenchRackDevice*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_finalizeCWrapper();
        Qor_OrbNetBus::destroyInstance();
        Qor_Qorstack::destroyInstance();
    }
    BenchOrbNetRack(const BenchOrbNetRack&) = delete;
    BenchOrbNetRack& operator=(const BenchOrbNetRack&) = delete;

    // The emulators stand for devices on other machines: they run on cores of their own (a
    // quarter of those this process may use), the benchmark's threads on the others, so a
    // device's work never takes the core a send runs on. Put back when the rack goes.
    void keepEmulatorsApart() {
        sched_getaffinity(0, sizeof(benchCores), &benchCores);
        std::vector<int> cores;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &benchCores)) cores.push_back(c);
        // Below four cores the quarter rounds down to none and the emulators would get an empty
        // mask, so everything stays where it is. With 10 cores, apart is 2: the first 8 go to the
        // benchmark and the last 2 to the emulators.
        if (cores.size() < 4) return;
        const size_t apart = cores.size() / 4;
        cpu_set_t mine, theirs;
        CPU_ZERO(&mine);
        CPU_ZERO(&theirs);
        for (size_t i = 0; i < cores.size(); ++i)
            CPU_SET(cores[i], i < cores.size() - apart ? &mine : &theirs);
        // sched_setaffinity moves a single thread, not a process, hence the walk over every entry
        // of the task folder.
        for (const auto& emulator : emulators)
            for (const auto& task : tasks("/proc/" + std::to_string(emulator->pid()) + "/task"))
                sched_setaffinity(task, sizeof(theirs), &theirs);
        for (const auto& task : tasks("/proc/self/task"))
            sched_setaffinity(task, sizeof(mine), &mine);
    }
    static std::vector<pid_t> tasks(const std::string& folder) {
        std::vector<pid_t> ids;
        std::error_code error;
        // With the error code given, a folder that cannot be opened yields an empty list instead
        // of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            ids.push_back(pid_t(std::stol(entry.path().filename().string())));
        return ids;
    }

    // Empty until keepEmulatorsApart fills it. The kernel refuses an empty mask, so after an early
    // return the destructor's restore changes nothing.
    cpu_set_t benchCores{};
    TestSecretsFile secrets;
    Qor_OrbNetBus* bus = nullptr;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
    // Owned here as raw pointers and deleted in the destructor.
    std::vector<BenchRackDevice*> devices;
    std::vector<std::string> addresses;  // the devices', in their order
    std::vector<std::shared_ptr<Qorvane::Qor_Device>> wrappers;
    bool ready = false;
    std::string error = "devices could not be opened";
};
