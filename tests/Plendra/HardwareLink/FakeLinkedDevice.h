#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "HardwareLink/LinkedDevice.h"

// A device the link drives, recording what it was sent.
class FakeLinkedDevice : public Plendra::LinkedDevice {
public:
    explicit FakeLinkedDevice(int64_t universes, bool open = true)
        : universes(universes), open(open) {}

    bool isOpen() override { return open; }
    int64_t universeCount() override { return std::clamp<int64_t>(universes, 0, kMaxUniverses); }
    bool setOutputMode(std::string* why) override {
        ++outputModeCalls;
        if (refuseOutput && why) *why = "output refused";
        return !refuseOutput;
    }
    std::string name() override { return "Fake"; }
    void send(int64_t universe, const Frame& values) override {
        std::lock_guard<std::mutex> lock(mutex);
        sent.emplace_back(universe, values);
    }
    void flush() override {
        std::lock_guard<std::mutex> lock(mutex);
        flushedAfter.push_back(sent.size());
    }
    const void* identity() const override { return this; }

    std::vector<std::pair<int64_t, Frame>> takeSent() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(sent, {});
    }

    std::atomic<int64_t> universes;
    std::atomic<bool> open;
    std::atomic<int> outputModeCalls{0};
    std::atomic<bool> refuseOutput{false};
    std::mutex mutex;
    std::vector<std::pair<int64_t, Frame>> sent;
    // How many frames had been sent at each flush.
    std::vector<size_t> flushedAfter;
};
