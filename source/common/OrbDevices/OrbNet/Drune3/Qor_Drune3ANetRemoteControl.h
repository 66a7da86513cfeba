#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Qor_OrbNetSsaRemoteControl.h"

// The Drune3A screen seen from a remote: its buttons and slider as events (opcode 101, 14
// bytes), its capability values, and a start that needs firmware 0.94. Its own class so that
// its answers do not meet the stand-alone specification's of the same names.
class Qor_Drune3ANetRemoteControl : public Qor_OrbNetSsaRemoteControl {
public:
    static constexpr uint16_t OpRemoteEvent = 101;
    static constexpr uint32_t RemoteFirmware = 0x0094;
    static constexpr uint32_t EventCount = 11;
    static const char* const RcEvents[EventCount];
    static const char* const RcProperties[28];

    explicit Qor_Drune3ANetRemoteControl(Qor_OrbNetDevice* device);

    bool startRemoteControlling(RemoteControlProtocol protocol) override;
    std::vector<std::string> getSupportedProperties() override;
    std::vector<std::string> getSupportedEvents() override;
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string control) override;
    // Refused (24) when not started or for a name the screen does not have.
    bool sendEvent(const std::string& control, const Qor_IoEventType& event,
                   unsigned short value) override;
    // The 14 bytes of one event request.
    std::vector<uint8_t> eventRequest(uint8_t id, const Qor_IoEventType& event,
                                      unsigned short value) const;

    unsigned short getMaxValueSlider() override { return 255; }
    bool disableHorizontalSlider() override { return false; }
    bool isColorSupported() const override { return true; }
    bool isDimmerSupported() const override { return true; }
    bool isSpeedSupported() const override { return true; }
    bool isHueSupported() const override { return false; }
    bool isSaturationSupported() const override { return false; }
    bool isExtraColorSupported() const override { return true; }
    unsigned int getMaxColorValue() const override { return 255; }
    unsigned int getMaxDimmerValue() const override { return 2000; }
    unsigned int getMaxSpeedValue() const override { return 6000; }
    unsigned int getMaxHueValue() const override { return pAsk("isHueSupported"); }
    unsigned int getMaxSaturationValue() const override { return pAsk("isSaturationSupported"); }
    unsigned int getMaxExtraColorCount() const override { return 3; }
    unsigned int getMaxExtraColorValue() const override { return 255; }
    unsigned int getDefaultColorValue() const override { return 0; }
    unsigned int getDefaultDimmerValue() const override { return 1000; }
    unsigned int getDefaultSpeedValue() const override { return 1000; }
    unsigned int getDefaultHueValue() const override { return pAsk("isHueSupported"); }
    unsigned int getDefaultSaturationValue() const override {
        return pAsk("isSaturationSupported");
    }
    unsigned int getDefaultExtraColorValue() const override { return 0; }

protected:
    // Version of the last screen status processed (-1: none since the start) and the last
    // values reported.
    int32_t _lastStatusVersion = -1;
    uint8_t _lastReported[66] = {};

private:
    static unsigned int pAsk(const char* call);
};
