// Sectors of a network device's FAT drive: a file read through the FAT file manager (sector
// cache off) against a raw client that asks the same device for the same number of sectors
// with the bare read request, one in flight, on its own connection. The device emulator
// answers every sector request 1 ms late, as a device busy with its card would. Both are
// timed in the same iterations against the same emulator; the goal is a FAT rate of at
// least 90% of the raw one (counter "ratio").
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbDevices/TestOrbNetModel.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

constexpr const char* Address = "127.0.79.10";
constexpr uint16_t RawPort = 24391;
constexpr size_t FileSectors = 128;

// The bare client: its own connection, one 36-byte read request and its 548-byte reply at
// a time, written here from the wire layout and sharing nothing with the library.
class RawClient {
public:
    bool connectTo(const char* address, uint16_t port) {
        _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_fd < 0) return false;
        const int on = 1;
        setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(port);
        inet_pton(AF_INET, address, &peer.sin_addr);
        return connect(_fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    }
    ~RawClient() {
        if (_fd >= 0) close(_fd);
    }
    bool readSector(uint32_t sector) {
        uint8_t request[36] = {};
        std::memcpy(request, "Drune_U1", 8);
        put(request + 8, 262, 2);
        put(request + 10, ++_stamp, 8);
        put(request + 18, 1, 2);
        put(request + 20, 548, 2);
        put(request + 23, sector, 4);
        request[27] = 1;
        put(request + 28, 512, 4);
        if (send(_fd, request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request))
            return false;
        uint8_t reply[548];
        size_t got = 0;
        while (got < sizeof reply) {
            const ssize_t n = recv(_fd, reply + got, sizeof reply - got, 0);
            if (n <= 0) return false;
            got += size_t(n);
        }
        return reply[32] == 0 && reply[8] == request[8] && reply[9] == request[9];
    }

private:
    static void put(uint8_t* at, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
    }
    int _fd = -1;
    uint64_t _stamp = 0;
};

struct Rig {
    Rig() {
        Qor_Qorstack::getInstance();
        if (!Qor_FatImage::toolsPresent()) {
            error = "dosfstools or mtools missing";
            return;
        }
        image = temp.file("card.img");
        bool ok = false;
        runTool("mkfs.fat -C " + Qor_FatImage::quote(image) + " 65536 >/dev/null 2>&1", &ok);
        content = Qor_ToolRunner::randomBytes(FileSectors * 512, 21);
        Qor_ToolRunner::writeFile(temp.file("file.bin"), content);
        Qor_FatImage::mtools("mcopy", image,
                             Qor_FatImage::quote(temp.file("file.bin")) + " ::/FILE.BIN", &ok);
        if (!ok) return;
        secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 3));
        secrets.write();
        emulator = std::make_unique<OrbNetEmulatorProcess>(
            OrbNetEmulatorProcess::Settings{{"address", Address},
                                            {"family", "Drune_U1"},
                                            {"tcp-port", std::to_string(RawPort)},
                                            {"require-login", "0"},
                                            {"secrets", secrets.path()},
                                            {"disk-image", image},
                                            {"disk-record", "0"},
                                            {"fault", "late op=262 param=1"},
                                            {"time-limit", "900"}});
        if (!emulator->waitReady()) return;
        bus = Qor_OrbNetBus::getInstance();
        Qor_OrbNetConstant::DeviceInfo4 record{};
        record.serialNumber = 30001;
        record.directPort = 2431;
        device = static_cast<TestOrbNetModel*>(TestOrbNetModel::createDiscovered(
            Qor_OrbNetConstant::NetDevice_Drune1, Qor_HostAddress::getHostByName(Address),
            Qor_HostAddress(255, 0, 0, 0), bus, record));
        device->setPacketWaiters(bus->getPacketWaiters());
        if (!device->open(true)) {
            error = Qor_Object::getLastErrorDescription();
            return;
        }
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(device, uint8_t(0), false);
        store->disableCache();
        if (!store->mount() || !raw.connectTo(Address, RawPort)) {
            error = "mount or raw connection failed";
            return;
        }
        ready = true;
    }
    ~Rig() {
        store.reset();
        Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
        Qor_Qorstack::destroyInstance();
    }

    Qor_ToolRunner::TempDir temp;
    std::string image;
    std::vector<uint8_t> content;
    TestSecretsFile secrets;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_OrbNetBus* bus = nullptr;
    TestOrbNetModel* device = nullptr;
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
    RawClient raw;
    bool ready = false;
    std::string error = "emulator or image could not be made";
};

void BM_FatFileAgainstRawSectors(benchmark::State& state) {
    Rig rig;
    if (!rig.ready) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration fatTime{}, rawTime{};
    uint64_t sectors = 0;
    std::vector<unsigned char> back;
    for (auto _ : state) {
        auto begin = Clock::now();
        if (!rig.store->readFile("FILE.BIN", back, false) || back.size() != rig.content.size()) {
            state.SkipWithError("FAT read failed");
            return;
        }
        fatTime += Clock::now() - begin;
        begin = Clock::now();
        for (uint32_t s = 0; s < FileSectors; ++s)
            if (!rig.raw.readSector(1000 + s)) {
                state.SkipWithError("raw read failed");
                return;
            }
        rawTime += Clock::now() - begin;
        sectors += FileSectors;
    }
    const double fatRate = double(sectors) / std::chrono::duration<double>(fatTime).count();
    const double rawRate = double(sectors) / std::chrono::duration<double>(rawTime).count();
    state.counters["fat_sectors_per_s"] = fatRate;
    state.counters["raw_sectors_per_s"] = rawRate;
    state.counters["ratio"] = fatRate / rawRate;
}
BENCHMARK(BM_FatFileAgainstRawSectors)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
