#pragma once

#include <cstdint>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControl.h"

// Remote control of the third stand-alone generation: commands of variable length
// (opcode 266) and scene statuses of variable length (opcode 267) on the same link.
class Qor_OrbNetRemoteControlUnsized : public Qor_OrbNetRemoteControl {
public:
    enum TriggeringCmd : uint8_t {
        StopScene = 0,
        StartScene = 1,
        ResumeScene = 2,
        PauseScene = 3,
        ResetScene = 4,
        Dimmer = 5,
        Speed = 6,
        Colour = 7,
        BlackoutOff = 8,
        BlackoutOn = 9,
        Saturation = 10,
        Hue = 11,
        ExtraColour = 12,
    };
    static constexpr uint16_t PacketVersion = 1;
    static constexpr uint64_t CommandStamp = ~uint64_t(0);

    explicit Qor_OrbNetRemoteControlUnsized(Qor_OrbNetDevice* device);

    bool triggerScene(SceneAction action, unsigned int scene, unsigned short valueA,
                      unsigned short valueB, unsigned int valueC) override;
    bool setColor(unsigned short scene, unsigned short red, unsigned short green,
                  unsigned short blue) override;
    bool setDimmer(unsigned short scene, unsigned short value) override;
    bool setSaturation(unsigned short scene, unsigned short value) override;
    bool setHue(unsigned short scene, unsigned int value) override;
    bool setSpeed(unsigned short scene, unsigned short value) override;
    bool setExtraColor(unsigned short scene, unsigned short index, unsigned short value) override;
    bool stopScene(unsigned short scene) override;
    bool startScene(unsigned short scene) override;
    bool pauseScene(unsigned short scene) override;
    bool resumeScene(unsigned short scene) override;
    bool resetScene(unsigned short scene) override;
    bool setBlackoutOn() override;
    bool setBlackoutOff() override;
    bool isPrioritySupported() override { return true; }
    bool isSceneModifierModeSupported() override { return true; }
    uint8_t getPriority() const override { return _priority; }
    void setPriority(uint8_t priority) override { _priority = priority; }
    Qor_NsaSpecification::SceneModifierMode getSceneModifierMode() const override {
        return _sceneModifierMode;
    }
    void setSceneModifierMode(Qor_NsaSpecification::SceneModifierMode mode) override {
        _sceneModifierMode = mode;
    }

    void processZoneStatusReply(const ZoneStatusReply& reply) override;
    void processSceneStatusReply(const SceneStatusReplyUnsized& header,
                                 const std::vector<uint8_t>& data) override;
    bool pUpdateStatus(uint16_t index, uint64_t stamp, RemoteControlProtocol protocol) override;

    bool sendCmd(TriggeringCmd command, uint8_t size, const uint8_t* payload);
    // The report of a reply's entries; false with 34 when an entry runs past the data
    // (the entries before it are kept).
    static bool readSceneStatus(uint8_t entryCount, const std::vector<uint8_t>& data,
                                StatusReport& report);

private:
    bool pPlay(TriggeringCmd command, unsigned short scene);
    bool pModify(TriggeringCmd command, unsigned short scene, std::vector<uint16_t> values);
    uint8_t pMode() const { return static_cast<uint8_t>(_sceneModifierMode.load()); }

    std::atomic<Qor_NsaSpecification::SceneModifierMode> _sceneModifierMode{
        Qor_NsaSpecification::SceneModifierMode(0)};
    std::atomic<uint8_t> _priority{100};
};
