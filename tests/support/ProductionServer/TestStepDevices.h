/*
 * Two scripted devices for production steps. The panel works out its button and rotary states from
 * the StepClock at the moment of each read, so they change as production sleeps and no second
 * thread is needed. The clock device returns a fixed reading and logs writes, and either direction
 * can be made to fail.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoPortInterface.h"
#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/ProductionServer/TestStepsProducer.h"
#include "support/TestRtcInterface.h"

// Buttons and one rotary switch whose states the test gives as functions of production
// time (milliseconds).
class TestStepPanel : public TestInterfaceDevice<Qor_IoPortInterface, Qor_InterfaceType_IoPort> {
public:
    // The clock is held by reference and must outlive the panel; it should be the one production
    // sleeps on, or the states never change.
    explicit TestStepPanel(const StepClock& clock) : TestInterfaceDevice("panel"), _clock(clock) {}
    bool readPort(unsigned int& value) override {
        value = 0;
        return true;
    }
    unsigned int getMaxPortCount() const override { return 0; }
    unsigned int getButtonCount() const override { return unsigned(names.size()); }
    std::string getButtonName(unsigned int index) const override {
        return index < names.size() ? names[index] : std::string();
    }
    // `reads` logs every poll, repeats included, before the state is worked out. With `down`
    // returning ms >= 200 and a clock starting at 0, a read after sleepMs(150) gives false, and
    // one after a further sleepMs(50) gives true.
    bool readButtonState(unsigned int index, bool& pressed) override {
        reads.push_back(index);
        pressed = down ? down(index, _clock.monotonicMs()) : false;
        return true;
    }
    unsigned int getSliderCount() const override { return sliders; }
    std::string getSliderName(unsigned int) const override { return "rotary"; }
    unsigned int getSliderMax(unsigned int) const override { return sliderMax; }
    // The index is ignored, so with `sliders` above 1 they all show the same rotary value.
    bool readSliderState(unsigned int, bool& flag, unsigned int& value) override {
        flag = true;
        value = rotary ? rotary(_clock.monotonicMs()) : 0;
        return true;
    }
    unsigned int getEncoderCount() const override { return 0; }
    std::string getEncoderName(unsigned int) override { return ""; }
    bool updateAllIoPort(const std::vector<uint8_t>&) override { return false; }
    bool sendOutputValue(const std::vector<uint8_t>&) override { return false; }
    bool usePortPolling() override { return false; }
    bool getEncoderEvent(unsigned int, bool&, bool&, bool&) override { return false; }

    std::vector<std::string> names;
    // Functions left empty read as a released button and as position 0.
    std::function<bool(unsigned, uint64_t)> down;
    std::function<unsigned(uint64_t)> rotary;
    unsigned int sliders = 1, sliderMax = 0;
    std::vector<unsigned> reads;

private:
    const StepClock& _clock;
};

// A device clock that reads what the test set and keeps what production writes.
class TestStepClockDevice : public TestInterfaceDevice<TestRtcInterface, Qor_InterfaceType_Rtc> {
public:
    TestStepClockDevice() : TestInterfaceDevice("clock") {}
    // `data` is filled even when `readable` is false; the return value alone tells of the failure.
    bool getRtc(RtcData& data) override {
        data = reading;
        return readable;
    }
    // A refused write is recorded too, so a test can see the attempt. `reading` stays as the test
    // set it, so a later getRtc does not return what was written.
    bool setRtc(const RtcData& data) override {
        written.push_back(data);
        return writable;
    }
    int getAdvancedRtcSupport() const override { return 0; }
    bool getSunriseSunsetParam(int&, double&, double&) override { return false; }
    bool setSunriseSunsetParam(int, double, double) override { return false; }

    RtcData reading{};
    std::vector<RtcData> written;
    bool readable = true, writable = true;
};
