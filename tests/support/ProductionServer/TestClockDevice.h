#pragma once

#include <vector>

#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/TestRtcInterface.h"

// A device whose clock reads a local time the test sets and keeps what is written.
class ClockDevice : public TestInterfaceDevice<TestRtcInterface, Qor_InterfaceType_Rtc> {
public:
    ClockDevice() : TestInterfaceDevice("clock") {}
    bool getRtc(RtcData& data) override {
        data = reading;
        return readable;
    }
    bool setRtc(const RtcData& data) override {
        written.push_back(data);
        return true;
    }
    int getAdvancedRtcSupport() const override { return 0; }
    bool getSunriseSunsetParam(int&, double&, double&) override { return false; }
    bool setSunriseSunsetParam(int, double, double) override { return false; }

    RtcData reading{};
    std::vector<RtcData> written;
    bool readable = true;
};
