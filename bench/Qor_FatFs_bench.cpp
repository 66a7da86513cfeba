// A show's worth of files (2 000 files, about 10 MB) written into a FAT32 card image
// over the file-backed disk with 1 ms per request, against mcopy of the same files.
//
// Counters: payload sectors, requests, the FAT/directory/FSInfo writes among them, and
// requests per (payload sector + metadata write); the goal is at most 1.10.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/ToolRun.h"

namespace {

constexpr int FileCount = 2000;
constexpr size_t FileSize = 5000;  // 10 sectors of 512, the last one partial
constexpr uint32_t ImageMiB = 64;

std::string scratch() {
    char pattern[] = "/tmp/qor_fat_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

std::string fileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Show1/scene_%04d.dat", i);
    return name;
}

std::vector<unsigned char> fileContent(int i) {
    std::vector<unsigned char> bytes(FileSize);
    std::mt19937 generator{uint32_t(i)};
    for (auto& b : bytes) b = uint8_t(generator());
    return bytes;
}

void writeShow(benchmark::State& state, uint32_t latencyMicroseconds) {
    const std::string dir = scratch();
    const std::string image = dir + "/card.img";
    uint64_t requests = 0, reads = 0, writes = 0, meta = 0, payload = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Qor_FatImage::make(image, ImageMiB, 32, 512)) {
            state.SkipWithError("mkfs.fat failed");
            break;
        }
        auto* disk = new Qor_FileDisk(image, 512);
        auto store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
        std::vector<std::vector<unsigned char>> contents;
        for (int i = 0; i < FileCount; ++i) contents.push_back(fileContent(i));
        store->mount();
        disk->resetCounters();
        disk->setLatencyMicroseconds(latencyMicroseconds);
        state.ResumeTiming();

        for (int i = 0; i < FileCount; ++i) {
            if (!store->writeFile(fileName(i), contents[i])) {
                state.SkipWithError("writeFile failed");
                break;
            }
        }

        state.PauseTiming();
        reads = disk->requests(Qor_FileDisk::Read);
        writes = disk->requests(Qor_FileDisk::Write);
        requests = 0;
        for (int p = 0; p < Qor_FileDisk::PrimitiveCount; ++p)
            requests += disk->requests(Qor_FileDisk::Primitive(p));
        payload = uint64_t(FileCount) * ((FileSize + 511) / 512);
        // Writes that are not file data: FAT copies, FSInfo and directory sectors.
        meta = writes > payload ? writes - payload : 0;
        store.reset();
        state.ResumeTiming();
    }
    state.counters["payloadSectors"] = double(payload);
    state.counters["requests"] = double(requests);
    state.counters["reads"] = double(reads);
    state.counters["writes"] = double(writes);
    state.counters["metadataWrites"] = double(meta);
    state.counters["requestsPerPayloadSector"] = payload ? double(requests) / double(payload) : 0;
    state.counters["requestsPerExpected"] = payload ? double(requests) / double(payload + meta) : 0;
    runTool("rm -rf " + Qor_FatImage::quote(dir));
}

void BM_FatWriteShow1msLatency(benchmark::State& state) { writeShow(state, 1000); }
BENCHMARK(BM_FatWriteShow1msLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FatWriteShowNoLatency(benchmark::State& state) { writeShow(state, 0); }
BENCHMARK(BM_FatWriteShowNoLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// mcopy of the same files into the same kind of image, for comparison.
void BM_McopyShow(benchmark::State& state) {
    if (!toolAvailable("mcopy")) {
        state.SkipWithError("mcopy missing");
        return;
    }
    const std::string dir = scratch();
    const std::string image = dir + "/card.img";
    const std::string show = dir + "/Show1";
    runTool("mkdir -p " + Qor_FatImage::quote(show));
    for (int i = 0; i < FileCount; ++i) {
        const auto bytes = fileContent(i);
        FILE* f = std::fopen((dir + "/" + fileName(i)).c_str(), "wb");
        if (!f) continue;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Qor_FatImage::make(image, ImageMiB, 32, 512);
        state.ResumeTiming();
        bool ok = false;
        Qor_FatImage::mtools("mcopy -s", image, Qor_FatImage::quote(show) + " ::/", &ok);
        if (!ok) state.SkipWithError("mcopy failed");
    }
    runTool("rm -rf " + Qor_FatImage::quote(dir));
}
BENCHMARK(BM_McopyShow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
