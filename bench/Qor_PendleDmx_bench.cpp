// CPU per DMX frame of the older-NXP universe (nine 64-byte blocks built, each enciphered
// with AES-256-CBC from the model's IV, one 576-byte bulk transfer to a scripted
// connection), beside nettle's bare AES-256-CBC over the same 576 bytes in the same run.
// The "vs_aes" counter is the frame's time over nettle's: at most 1.3 meets the goal.
// Nettle picks AES instructions when the processor has them and our cipher uses none;
// NETTLE_FAT_OVERRIDE=none compares with nettle's plain C code. "vs_own_aes" puts the frame
// beside the library's own AES-256-CBC over the same nine blocks: what the frame costs
// beyond its cipher.
#include <benchmark/benchmark.h>
#include <nettle/aes.h>
#include <nettle/cbc.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Cryptography/Qor_Aes256.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestPendleModel.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Clock = std::chrono::steady_clock;

// The universe without its 25 ms pacing, so every call sends a frame.
class UnpacedUniverse : public Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse {
public:
    UnpacedUniverse(int index, Qor_OrbPendleNxpDevice* device, const DongleInfo* info)
        : Qor_Object("UnpacedUniverse"), Qor_OrbPendleNxpDmxUniverse(index, device, info) {}
    uint32_t getPacingMs() const override { return 0; }
};

class UnpacedModel : public TestPendleModel {
public:
    UnpacedModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("UnpacedModel"),
          Qor_OrbUsbDevice(transfer, nullptr),
          Qor_OrbRtc(this),
          TestPendleModel(transfer, nullptr) {}
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return new UnpacedUniverse(static_cast<int>(index), this, &Info);
    }
};

void BM_PendleSendDmxVsNettleAes256Cbc(benchmark::State& state) {
    const auto key = Qor_ToolRunner::randomBytes(32, 1);
    const auto iv = Qor_ToolRunner::randomBytes(16, 2);
    TestSecretsFile secrets;
    secrets.set("testpendle.aes_key", key);
    secrets.set("testpendle.aes_iv", iv);
    secrets.write();
    auto transfer = TestUsbModel::scripted(0x1A2B, "5-1");
    transfer->setAsyncSupported(false);
    auto* device = new UnpacedModel(transfer);
    if (!device->open(true) || !device->initCryptography() ||
        !device->setMode(Qor_OrbDevice::Mode_DmxInOut) ||
        !device->getDmxUniverse(0)->setIoMode(Qor_DmxUniverse::IoMode_Output)) {
        state.SkipWithError("the scripted device did not open");
        Qor_Device::DeleteDeviceAndNull(device);
        return;
    }
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    Qor_DmxSecuredBuffer frame = Qor_DmxSecuredBuffer::random(512);

    aes256_ctx ctx;
    aes256_set_encrypt_key(&ctx, key.data());
    std::vector<uint8_t> plain(576, 0x5A), out(576);
    uint8_t chain[16];
    aes256_key_context own{};
    aes256_init(&own, key.data());

    Clock::duration sendTime{}, aesTime{}, ownTime{};
    uint64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(universe->sendDmx(frame));
        const auto t1 = Clock::now();
        std::memcpy(chain, iv.data(), 16);
        cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), 16, chain,
                    plain.size(), out.data(), plain.data());
        benchmark::DoNotOptimize(out.data());
        const auto t2 = Clock::now();
        for (size_t block = 0; block < 576; block += 64)
            aes256_encrypt_cbc(&own, out.data() + block, 64, iv.data());
        benchmark::DoNotOptimize(out.data());
        const auto t3 = Clock::now();
        sendTime += t1 - t0;
        aesTime += t2 - t1;
        ownTime += t3 - t2;
        // The scripted connection logs every transfer: keep the log short.
        if (++frames % 1024 == 0) {
            state.PauseTiming();
            transfer->clearLog();
            state.ResumeTiming();
        }
    }
    const double send = std::chrono::duration<double, std::nano>(sendTime).count();
    const double aes = std::chrono::duration<double, std::nano>(aesTime).count();
    state.counters["frame_ns"] = frames ? send / double(frames) : 0;
    state.counters["aes_ns"] = frames ? aes / double(frames) : 0;
    const double ownAes = std::chrono::duration<double, std::nano>(ownTime).count();
    state.counters["vs_aes"] = aes > 0 ? send / aes : 0;
    state.counters["vs_own_aes"] = ownAes > 0 ? send / ownAes : 0;
    aes256_done(&own);
    Qor_Device::DeleteDeviceAndNull(device);
}
BENCHMARK(BM_PendleSendDmxVsNettleAes256Cbc);

}  // namespace
