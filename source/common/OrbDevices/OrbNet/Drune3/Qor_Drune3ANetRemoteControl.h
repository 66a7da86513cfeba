#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetSsaRemoteControl.h"

// The Drune3A screen seen from a remote: its buttons and slider as events (opcode 101, 14
// bytes), its capability values, and a start that needs firmware 0.94. Its own class so that
// its capability answers never mix with the show limits' answers of the same names.
class Qor_Drune3ANetRemoteControl : public Qor_OrbNetSsaRemoteControl {
public:
    static constexpr uint16_t OpRemoteEvent = 101;
    static constexpr uint32_t RemoteFirmware = 0x0094;
    static constexpr uint32_t EventCount = 11;
    static const char* const RcEvents[EventCount];
    static const char* const RcProperties[28];
    // Screen status messages pushed on the remote link, header included; their opcodes.
    using ScreenStatusMessageV0 = std::array<uint8_t, 48>;
    using ScreenStatusMessageV1 = std::array<uint8_t, 53>;
    using ScreenStatusMessageV2 = std::array<uint8_t, 55>;
    using ScreenStatusMessageV3 = std::array<uint8_t, 61>;
    using ScreenStatusMessageV4 = std::array<uint8_t, 66>;
    static constexpr uint16_t OpStatusV0 = 0x0022, OpStatusV1 = 0x0123, OpStatusV2 = 0x0223,
                              OpStatusV3 = 0x0323, OpStatusV4 = 0x0023;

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

    // Reads a screen status message after its header; a version byte other than 4 after
    // opcode 0x0023 fails (36 below, 37 above) and ends the receiving loop.
    bool processExtraRemoteOpCode(uint16_t opCode, const uint8_t header[10],
                                  Qor_TcpSocket* socket) override;
    void processSystemStatusV0(const ScreenStatusMessageV0& message);
    void processSystemStatusV1(const ScreenStatusMessageV1& message);
    void processSystemStatusV2(const ScreenStatusMessageV2& message);
    void processSystemStatusV3(const ScreenStatusMessageV3& message);
    void processSystemStatusV4(const ScreenStatusMessageV4& message);
    void checkFieldSceneName(const ScreenStatusMessageV4& message, bool& changed);
    void sendFieldSceneName(const ScreenStatusMessageV4& message);

protected:
    // Version of the last screen status processed (-1: none since the start) and the last
    // values reported.
    int32_t _lastStatusVersion = -1;
    uint8_t _lastReported[66] = {};

private:
    static unsigned int pAsk(const char* call);
    // Reports one message of the given version (field offsets by version) and tracks it.
    void pProcessStatus(int version, const uint8_t* message);
    // The first bytes of the message (from) are known; reads the rest and has it processed.
    template <size_t N>
    bool pReadStatus(const uint8_t* header, Qor_TcpSocket* socket, size_t from,
                     void (Qor_Drune3ANetRemoteControl::*process)(const std::array<uint8_t, N>&));
};
