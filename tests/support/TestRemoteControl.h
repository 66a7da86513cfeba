#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

// A remote control whose every capability is plain: the base's commands as they reach a
// device class are recorded, the rest answers nothing.
class TestRemoteControl : public Qor_RemoteControlInterface {
public:
    using Call = std::tuple<int, unsigned int, unsigned short, unsigned short, unsigned int>;

    std::vector<std::string> getSupportedProperties() override { return {}; }
    std::vector<std::string> getSupportedEvents() override { return {}; }
    bool sendEvent(const std::string&, const Qor_IoEventType&, unsigned short) override {
        return false;
    }
    bool readRemoteFile(const std::string&, std::vector<uint8_t>&) override { return false; }
    bool triggerScene(SceneAction action, unsigned int target, unsigned short a, unsigned short b,
                      unsigned int c) override {
        calls.emplace_back(action, target, a, b, c);
        return true;
    }
    bool remoteAuthenticate(const std::string&) override { return _authenticated = true; }
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string) override { return {}; }
    unsigned short getMaxValueSlider() override { return 0; }
    bool disableHorizontalSlider() override { return false; }
    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>&,
                      std::map<unsigned int, std::string>&) override {
        return false;
    }
    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>&,
                      std::map<unsigned int, std::string>&, Qor_System::UuidRfc4122&) override {
        return false;
    }
    bool isColorSupported() const override { return supported; }
    bool isDimmerSupported() const override { return supported; }
    bool isSpeedSupported() const override { return supported; }
    bool isHueSupported() const override { return supported; }
    bool isSaturationSupported() const override { return supported; }
    bool isExtraColorSupported() const override { return supported; }
    unsigned int getMaxColorValue() const override { return 255; }
    unsigned int getMaxDimmerValue() const override { return 100; }
    unsigned int getMaxSpeedValue() const override { return 100; }
    unsigned int getMaxHueValue() const override { return 0x10000; }
    unsigned int getMaxSaturationValue() const override { return 100; }
    unsigned int getMaxExtraColorCount() const override { return 0; }
    unsigned int getMaxExtraColorValue() const override { return 0; }
    unsigned int getDefaultColorValue() const override { return 0; }
    unsigned int getDefaultDimmerValue() const override { return 0; }
    unsigned int getDefaultSpeedValue() const override { return 0; }
    unsigned int getDefaultHueValue() const override { return 0; }
    unsigned int getDefaultSaturationValue() const override { return 0; }
    unsigned int getDefaultExtraColorValue() const override { return 0; }
    void updateStatus(unsigned int) override {}
    void updateAllStatus() override {}

    bool supported = true;
    std::vector<Call> calls;
};
