// The design app's DMX tick through the app-facing objects against the same tick through
// the exported functions, in one run: four device emulators on loopback with 16 encrypted
// universes each (576-byte datagrams). One tick is, per universe, a universe asked of its
// DMX interface, 512 channel values set and one frame sent. Goal: the objects' tick within
// 1.2 times the CPU time of the exported functions' tick (`objects_over_exported`).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Qor_OrbNetBus.h"
#include "Qor_Qorstack.h"
#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Qor_Device.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbDevices/TestOrbNetModel.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

namespace {

constexpr int Devices = 4;
constexpr int UniversesPerDevice = 16;
constexpr auto Family = Qor_OrbNetConstant::NetDevice_Varn1A;

// The family's model with sixteen universes, as a rack device would have.
class RackDevice : public TestOrbNetModel {
public:
    RackDevice(const Qor_HostAddress& address, Qor_OrbNetBus* bus, const DeviceInfo4& record)
        : Qor_Object("TestOrbNetModel"),
          Qor_OrbEthernetInterface(this),
          TestOrbNetModel(Family, address, Qor_HostAddress(255, 0, 0, 0), record.directPort, bus) {
        pUpdateDeviceInfo(record);
    }
    uint32_t getUniversesCount() override { return UniversesPerDevice; }
};

struct Rig {
    Rig() {
        Qor_Qorstack::getInstance();
        const auto iv = Qor_ToolRunner::randomBytes(16, 9);
        auto ecc = Qor_ToolRunner::randomBytes(32, 5);
        ecc[0] &= 0x7F;
        secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 3));
        secrets.set("orbnet_emulator.ecc_private", ecc);
        secrets.set("orbnet_emulator.link_iv", iv);
        secrets.write();
        bus = Qor_OrbNetBus::getInstance();
        Qor_initCWrapper();
        for (int d = 0; d < Devices; ++d) {
            const std::string address = "127.0.79." + std::to_string(10 + d);
            emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(
                OrbNetEmulatorProcess::Settings{{"address", address},
                                                {"family", "Varn__1A"},
                                                {"cipher", "ecc-aes128"},
                                                {"secrets", secrets.path()},
                                                {"record-dmx", "off"},
                                                {"time-limit", "600"}}));
            if (!emulators.back()->waitReady()) return;
            const std::string ready = emulators.back()->readyLine();
            const size_t key = ready.find("public-key=");
            if (key == std::string::npos) return;
            secrets.set(Qor_OrbNetConstant::secretName(Family, "ecc_qf"),
                        Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
            secrets.set(Qor_OrbNetConstant::secretName(Family, "link_iv"), iv);
            secrets.write();
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = 1000001;
            record.directPort = 2431;
            auto* device = new RackDevice(Qor_HostAddress::getHostByName(address), bus, record);
            device->setPacketWaiters(bus->getPacketWaiters());
            devices.push_back(device);
            if (!device->open(true) || !device->hasAgreedKey()) {
                error = Qor_Object::getLastErrorDescription();
                return;
            }
            wrappers.push_back(
                std::make_shared<Qorvane::Qor_Device>(Qor_CWrapper::handleFor(device)));
            auto dmx = wrappers.back()->getInterface<Qorvane::Qor_DmxIoInterface>(
                Qorvane::Qor_InterfaceType::DmxIo);
            if (!dmx || !dmx->setDmxIoMode()) return;
            dmxObjects.push_back(dmx);
            dmxHandles.push_back(dmx->getHandle());
            for (int u = 0; u < UniversesPerDevice; ++u)
                if (!dmx->getDmxUniverse(u)->setIoMode(
                        Qorvane::Qor_DmxUniverse::Qor_IoMode::qor_Output))
                    return;
        }
        for (int u = 0; u < Devices * UniversesPerDevice; ++u) {
            buffers.push_back(std::make_unique<Qorvane::Qor_DmxSecurisedBuffer>(512));
            bufferHandles.push_back(Qor_DmxSecuredBuffer_init(512));
        }
        ready = true;
    }
    ~Rig() {
        buffers.clear();
        for (uint64_t handle : bufferHandles) Qor_dereferenceHandle(handle);
        dmxObjects.clear();
        wrappers.clear();
        for (TestOrbNetModel*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_finalizeCWrapper();
        Qor_OrbNetBus::destroyInstance();
        Qor_Qorstack::destroyInstance();
    }

    // The design app's tick, object by object.
    bool objectsTick(uint8_t value) {
        bool ok = true;
        for (int u = 0; u < Devices * UniversesPerDevice; ++u) {
            Qorvane::Qor_DmxSecurisedBuffer& buffer = *buffers[u];
            for (int c = 0; c < 512; ++c) buffer.setValue(c, static_cast<uint8_t>(value + c));
            ok = dmxObjects[u / UniversesPerDevice]
                     ->getDmxUniverse(u % UniversesPerDevice)
                     ->sendDMX(buffer) &&
                 ok;
        }
        return ok;
    }
    // The same calls, straight to the exported functions.
    bool exportedTick(uint8_t value) {
        bool ok = true;
        for (int u = 0; u < Devices * UniversesPerDevice; ++u) {
            const uint64_t buffer = bufferHandles[u];
            for (uint32_t c = 0; c < 512; ++c)
                Qor_DmxSecuredBuffer_setValue(buffer, c, static_cast<uint8_t>(value + c));
            const uint64_t universe = Qor_DmxIoInterface_getDMXUniverse(
                dmxHandles[u / UniversesPerDevice], u % UniversesPerDevice);
            ok = Qor_DmxUniverse_sendDmx(universe, buffer) && ok;
        }
        return ok;
    }

    TestSecretsFile secrets;
    Qor_OrbNetBus* bus = nullptr;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
    std::vector<TestOrbNetModel*> devices;
    std::vector<std::shared_ptr<Qorvane::Qor_Device>> wrappers;
    std::vector<std::shared_ptr<Qorvane::Qor_DmxIoInterface>> dmxObjects;
    std::vector<uint64_t> dmxHandles;
    std::vector<std::unique_ptr<Qorvane::Qor_DmxSecurisedBuffer>> buffers;
    std::vector<uint64_t> bufferHandles;
    bool ready = false;
    std::string error = "devices could not be opened";
};

double threadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One iteration is one tick of each path, alternating, so both see the same load.
void tickObjectsAgainstExported(benchmark::State& state) {
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double objects = 0, exported = 0;
    uint8_t value = 0;
    for (auto _ : state) {
        const double start = threadCpuUs();
        if (!rig.objectsTick(++value))
            return state.SkipWithError("a send through the objects failed");
        const double middle = threadCpuUs();
        if (!rig.exportedTick(++value)) return state.SkipWithError("an exported send failed");
        objects += middle - start;
        exported += threadCpuUs() - middle;
    }
    const auto ticks = static_cast<double>(state.iterations());
    state.counters["objects_tick_cpu_us"] = objects / ticks;
    state.counters["exported_tick_cpu_us"] = exported / ticks;
    state.counters["objects_over_exported"] = exported > 0 ? objects / exported : 0;
    state.SetItemsProcessed(state.iterations() * 2 * Devices * UniversesPerDevice);
}
BENCHMARK(tickObjectsAgainstExported)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
