// Per-tick cost of the DMX output path for 1 and 64 universes of 512 channels: the secured
// buffer's whole-frame copies, a copy in from plain bytes, 512 single-channel reads, and
// sendDmx of the maker's universe over a transport that only copies the frame out. One
// benchmark iteration is one tick over every universe.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

constexpr uint32_t Channels = 512;

std::vector<Qor_DmxSecuredBuffer> frames(int64_t universes) {
    std::vector<Qor_DmxSecuredBuffer> buffers;
    for (int64_t u = 0; u < universes; ++u) {
        buffers.emplace_back(Channels);
        for (uint32_t c = 0; c < Channels; ++c)
            buffers.back().setValue(c, static_cast<uint32_t>(c + u));
    }
    return buffers;
}

void perTick(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * Channels);
}

// operator=: a fresh allocation and a move of the masked bytes.
void BM_SecuredBufferAssign(benchmark::State& state) {
    const auto source = frames(state.range(0));
    std::vector<Qor_DmxSecuredBuffer> target(source.size());
    for (auto _ : state) {
        for (size_t u = 0; u < source.size(); ++u) target[u] = source[u];
        benchmark::DoNotOptimize(target.data());
    }
    perTick(state);
}

// copyFrom of another secured buffer into storage of the same size: no allocation.
void BM_SecuredBufferCopyFromBuffer(benchmark::State& state) {
    const auto source = frames(state.range(0));
    auto target = frames(state.range(0));
    for (auto _ : state) {
        for (size_t u = 0; u < source.size(); ++u) target[u].copyFrom(source[u]);
        benchmark::DoNotOptimize(target.data());
    }
    perTick(state);
}

// copyFrom of plain application bytes: every byte is masked on the way in.
void BM_SecuredBufferCopyFromBytes(benchmark::State& state) {
    std::vector<uint8_t> plain(Channels);
    for (uint32_t c = 0; c < Channels; ++c) plain[c] = static_cast<uint8_t>(c);
    auto target = frames(state.range(0));
    for (auto _ : state) {
        for (auto& buffer : target) buffer.copyFrom(plain.data(), Channels);
        benchmark::DoNotOptimize(target.data());
    }
    perTick(state);
}

// 512 checked single-channel reads per universe, as a client that inspects a frame.
void BM_SecuredBuffer512Reads(benchmark::State& state) {
    const auto source = frames(state.range(0));
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const auto& buffer : source)
            for (uint32_t c = 0; c < Channels; ++c) sum += buffer.getValue(c);
        benchmark::DoNotOptimize(sum);
    }
    perTick(state);
}

// sendDmx of every universe: the device mutex, the DMX-mode and output checks, the copy out
// to the transport's frame and the statistics; the transport itself sends nothing.
void BM_SendDmx(benchmark::State& state) {
    TestOrbDevice device;
    device.universesCount = static_cast<uint32_t>(state.range(0));
    if (!device.open(true) || !device.setMode(Qor_OrbDevice::Mode_DmxInOut)) {
        state.SkipWithError("the test device did not open");
        return;
    }
    std::vector<Qor_DmxUniverse*> universes;
    for (uint32_t u = 0; u < device.universesCount; ++u) {
        universes.push_back(device.getDmxUniverse(u));
        universes.back()->setIoMode(Qor_DmxUniverse::IoMode_Output);
    }
    const auto source = frames(state.range(0));
    bool sent = true;
    for (auto _ : state) {
        for (size_t u = 0; u < universes.size(); ++u)
            sent = universes[u]->sendDmx(source[u]) && sent;
        benchmark::DoNotOptimize(sent);
    }
    if (!sent || universes.front()->getDroppedFramesCount() != 0)
        state.SkipWithError("a frame was refused");
    perTick(state);
}

BENCHMARK(BM_SecuredBufferAssign)->Arg(1)->Arg(64);
BENCHMARK(BM_SecuredBufferCopyFromBuffer)->Arg(1)->Arg(64);
BENCHMARK(BM_SecuredBufferCopyFromBytes)->Arg(1)->Arg(64);
BENCHMARK(BM_SecuredBuffer512Reads)->Arg(1)->Arg(64);
BENCHMARK(BM_SendDmx)->Arg(1)->Arg(64);

}  // namespace
