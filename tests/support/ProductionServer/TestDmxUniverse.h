/*
 * Stands in for a DMX universe with no hardware behind it: sendDmx appends a copy of each buffer
 * to `sent`, and receiveDmx lets the test's function fill the caller's buffer.
 */
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxUniverse.h"

// A universe of a test device: sends are kept, receives are what the test makes of them.
class TestDmxUniverse : public Qor_DmxUniverse {
public:
    using Receive = std::function<void(Qor_DmxSecuredBuffer&)>;
    // `receive` must hold a callable, as receiveDmx calls it unchecked and an empty std::function
    // throws. `channels` feeds both the base's DongleInfo and getHwDmxBufferSize, which keeps the
    // two equal.
    TestDmxUniverse(Qor_Device* owner, uint32_t index, Receive receive, uint32_t channels = 512)
        : Qor_DmxUniverse(DongleInfo{channels, true, true, false}, owner, index, false),
          _receive(std::move(receive)),
          _channels(channels) {}
    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override {
        sent.push_back(buffer);
        return true;
    }
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override {
        _receive(buffer);
        return true;
    }
    uint32_t getHwDmxBufferSize() const override { return _channels; }
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
    bool isDmxSelfTestSupported() override { return true; }
    // The return value says that the test ran, `passed` how it ended: with selfTestPasses false
    // this still returns true.
    bool performDmxSelfTest(bool& passed) override {
        passed = selfTestPasses;
        return true;
    }

    std::vector<Qor_DmxSecuredBuffer> sent;
    bool selfTestPasses = true;

private:
    Receive _receive;
    uint32_t _channels;
};
