#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetCsaRemoteControl.h"

// The Drune5A panel seen from a remote: its keys and colour wheel as events (opcode 101, 14
// bytes), its capability values, and the 17-byte status (scene LEDs, RGB LED, whether the
// client is authenticated) the device pushes as opcode 0x0023. Its own class so that its
// capability answers never mix with the show limits' answers of the same names.
class Qor_Drune5ANetRemoteControl : public Qor_OrbNetCsaRemoteControl {
public:
    static constexpr uint32_t EventCount = 13;
    static constexpr uint32_t PropertyCount = 9;
    static const char* const RcEvents[EventCount];
    static const char* const RcProperties[PropertyCount];
    // The ids of RcEvents, in its order.
    enum RcEvent : uint32_t {
        RcEvent_OnOff,
        RcEvent_Scene1,
        RcEvent_Scene2,
        RcEvent_Scene3,
        RcEvent_Scene4,
        RcEvent_Scene5,
        RcEvent_Scene6,
        RcEvent_Hand,
        RcEvent_SatMinus,
        RcEvent_SatPlus,
        RcEvent_DimMinus,
        RcEvent_DimPlus,
        RcEvent_Slider
    };
    using EventIdMap = std::map<std::string, uint32_t>;
    using StatusMessageV1 = std::array<uint8_t, 17>;
    static constexpr uint16_t OpStatus = 0x0023;
    static constexpr uint16_t OpStatusOld = 0x0022;

    explicit Qor_Drune5ANetRemoteControl(Qor_OrbNetDevice* device);

    // Event name to id, made on first use under the device mutex; the device owns it.
    const EventIdMap* getEventIdMap();
    std::vector<std::string> getSupportedProperties() override;
    std::vector<std::string> getSupportedEvents() override;
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string control) override;
    // Refused (24) when not started or for a name the panel does not have.
    bool sendEvent(const std::string& control, const Qor_IoEventType& event,
                   unsigned short value) override;

    unsigned short getMaxValueSlider() override { return 1530; }
    bool disableHorizontalSlider() override { return true; }
    bool isColorSupported() const override { return true; }
    bool isDimmerSupported() const override { return true; }
    bool isSpeedSupported() const override { return false; }
    bool isHueSupported() const override { return true; }
    bool isSaturationSupported() const override { return true; }
    bool isExtraColorSupported() const override { return false; }
    unsigned int getMaxColorValue() const override { return 255; }
    unsigned int getMaxDimmerValue() const override { return 255; }
    unsigned int getMaxSpeedValue() const override { return pAsk("isSpeedSupported"); }
    unsigned int getMaxHueValue() const override { return 1529; }
    unsigned int getMaxSaturationValue() const override { return 255; }
    unsigned int getMaxExtraColorCount() const override { return pAsk("isExtraColorSupported"); }
    unsigned int getMaxExtraColorValue() const override { return pAsk("isExtraColorSupported"); }
    unsigned int getDefaultColorValue() const override { return 0; }
    unsigned int getDefaultDimmerValue() const override { return 255; }
    unsigned int getDefaultSpeedValue() const override { return pAsk("isSpeedSupported"); }
    unsigned int getDefaultHueValue() const override { return 0; }
    unsigned int getDefaultSaturationValue() const override { return 255; }
    unsigned int getDefaultExtraColorValue() const override {
        return pAsk("isExtraColorSupported");
    }

    // Reads a status message after its header; a version byte other than 1 fails (36 below,
    // 37 above) and ends the receiving loop. Opcode 0x0022 and unknown ones read nothing.
    bool processExtraRemoteOpCode(uint16_t opCode, const uint8_t header[10],
                                  Qor_TcpSocket* socket) override;
    // Reports every property when asked to or when the message changed; stores it.
    void processSystemStatusV1(const StatusMessageV1& message);

protected:
    // Version of the last status processed (-1: none since the device was made) and its bytes.
    int32_t _lastStatusVersion = -1;
    StatusMessageV1 _lastStatus{};

private:
    static unsigned int pAsk(const char* call);

    std::unique_ptr<EventIdMap> _eventIdMap;
};

inline Qor_Drune5ANetRemoteControl::RcEvent operator++(Qor_Drune5ANetRemoteControl::RcEvent& event,
                                                       int) {
    const Qor_Drune5ANetRemoteControl::RcEvent before = event;
    event = static_cast<Qor_Drune5ANetRemoteControl::RcEvent>(event + 1);
    return before;
}
