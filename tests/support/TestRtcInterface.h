#pragma once

#include <string>

#include "Interfaces/Qor_RtcInterface.h"

// The clock face of a test device without summer-time rules or NTP; the test gives the
// clock itself.
class TestRtcInterface : public Qor_RtcInterface {
public:
    bool isFullDstParam() const override { return false; }
    bool getSimpleDstParam(uint8_t&, uint8_t&, uint8_t&, uint8_t&) override { return false; }
    bool getFullDstParam(FullDstParamStruct&) override { return false; }
    bool setSimpleDstParam(uint8_t, uint8_t, uint8_t, uint8_t) override { return false; }
    bool setFullDstParam(const FullDstParamStruct&) override { return false; }
    bool isSupportedNtp() const override { return false; }
    bool setNtpServer(bool, const std::string&) override { return false; }
    bool getNtpServer(bool&, std::string&) override { return false; }
};
