#pragma once

#include <vector>

#include "Qor_RtcInterface.h"
#include "support/ProductionServer/TestInterfaceDevice.h"

// A device whose clock reads a local time the test sets and keeps what is written.
class ClockDevice : public TestInterfaceDevice<Qor_RtcInterface, Qor_InterfaceType_Rtc> {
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
    bool isFullDstParam() const override { return false; }
    bool getSimpleDstParam(uint8_t&, uint8_t&, uint8_t&, uint8_t&) override { return false; }
    bool getFullDstParam(FullDstParamStruct&) override { return false; }
    bool setSimpleDstParam(uint8_t, uint8_t, uint8_t, uint8_t) override { return false; }
    bool setFullDstParam(const FullDstParamStruct&) override { return false; }
    bool isSupportedNtp() const override { return false; }
    bool setNtpServer(bool, const std::string&) override { return false; }
    bool getNtpServer(bool&, std::string&) override { return false; }

    RtcData reading{};
    std::vector<RtcData> written;
    bool readable = true;
};
