#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControlUnsized.h"

#include <algorithm>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetRemoteControlUnsized::Qor_OrbNetRemoteControlUnsized(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetRemoteControlUnsized"), Qor_OrbNetRemoteControl(device) {}

bool Qor_OrbNetRemoteControlUnsized::triggerScene(SceneAction, unsigned int, unsigned short,
                                                  unsigned short, unsigned int) {
    QOR_SET_ERROR(Qor_Error_UsageError,
                  "Thanks to use high level function (set dimmer, start scene, ...)");
    return false;
}

bool Qor_OrbNetRemoteControlUnsized::sendCmd(TriggeringCmd command, uint8_t size,
                                             const uint8_t* payload) {
    Qor_MutexLocker locker(_mainLock);
    if (!pMayCommand()) return false;
    const std::vector<uint8_t> data(payload, payload + size);
    const std::vector<uint8_t> packet = KemRemoteControlUnsized::frame(
        remoteDevice()->getOrbNetDeviceType(), PacketVersion, CommandStamp, command, data);
    return sendToDevice(packet.data(), packet.size());
}

bool Qor_OrbNetRemoteControlUnsized::pPlay(TriggeringCmd command, unsigned short scene) {
    const uint8_t payload[3] = {uint8_t(scene), uint8_t(scene >> 8),
                                command == ResetScene ? pMode() : _priority.load()};
    return sendCmd(command, sizeof(payload), payload);
}

bool Qor_OrbNetRemoteControlUnsized::pModify(TriggeringCmd command, unsigned short scene,
                                             std::vector<uint16_t> values) {
    std::vector<uint8_t> payload = {uint8_t(scene), uint8_t(scene >> 8), pMode()};
    for (uint16_t value : values) {
        payload.push_back(uint8_t(value));
        payload.push_back(uint8_t(value >> 8));
    }
    return sendCmd(command, static_cast<uint8_t>(payload.size()), payload.data());
}

bool Qor_OrbNetRemoteControlUnsized::setColor(unsigned short scene, unsigned short red,
                                              unsigned short green, unsigned short blue) {
    if (!pCheck(isColorSupported(), std::max({red, green, blue}), getMaxColorValue())) return false;
    return pModify(Colour, scene, {red, green, blue});
}

bool Qor_OrbNetRemoteControlUnsized::setDimmer(unsigned short scene, unsigned short value) {
    if (!pCheck(isDimmerSupported(), value, getMaxDimmerValue())) return false;
    return pModify(Dimmer, scene, {value});
}

bool Qor_OrbNetRemoteControlUnsized::setSaturation(unsigned short scene, unsigned short value) {
    if (!pCheck(isSaturationSupported(), value, getMaxSaturationValue())) return false;
    return pModify(Saturation, scene, {value});
}

bool Qor_OrbNetRemoteControlUnsized::setHue(unsigned short scene, unsigned int value) {
    if (!pCheck(isHueSupported(), value, getMaxHueValue())) return false;
    const uint8_t payload[6] = {uint8_t(scene), uint8_t(scene >> 8), pMode(),
                                uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    return sendCmd(Hue, sizeof(payload), payload);
}

bool Qor_OrbNetRemoteControlUnsized::setSpeed(unsigned short scene, unsigned short value) {
    if (!pCheck(isSpeedSupported(), value, getMaxSpeedValue())) return false;
    return pModify(Speed, scene, {value});
}

bool Qor_OrbNetRemoteControlUnsized::setExtraColor(unsigned short scene, unsigned short index,
                                                   unsigned short value) {
    if (!pCheck(isExtraColorSupported(), value, getMaxExtraColorValue())) return false;
    if (index >= getMaxExtraColorCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    return pModify(ExtraColour, scene, {index, value});
}

bool Qor_OrbNetRemoteControlUnsized::stopScene(unsigned short scene) {
    return pPlay(StopScene, scene);
}
bool Qor_OrbNetRemoteControlUnsized::startScene(unsigned short scene) {
    return pPlay(StartScene, scene);
}
bool Qor_OrbNetRemoteControlUnsized::pauseScene(unsigned short scene) {
    return pPlay(PauseScene, scene);
}
bool Qor_OrbNetRemoteControlUnsized::resumeScene(unsigned short scene) {
    return pPlay(ResumeScene, scene);
}
bool Qor_OrbNetRemoteControlUnsized::resetScene(unsigned short scene) {
    return pPlay(ResetScene, scene);
}
bool Qor_OrbNetRemoteControlUnsized::setBlackoutOn() { return sendCmd(BlackoutOn, 0, nullptr); }
bool Qor_OrbNetRemoteControlUnsized::setBlackoutOff() { return sendCmd(BlackoutOff, 0, nullptr); }

bool Qor_OrbNetRemoteControlUnsized::pUpdateStatus(uint16_t index, uint64_t stamp,
                                                   RemoteControlProtocol protocol) {
    const SceneStatusRequestUnsized request(remoteDevice()->getOrbNetDeviceType(), PacketVersion,
                                            stamp, index);
    if (protocol != 0 && protocol != 1) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    if (protocol == 0 && !sendToDevice(&request, sizeof(request), 0)) {
        if (Qor_Object::getLastError() == Qor_Error_Qor_Network_InvalidSocket)
            QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    return protocol == 0 || sendToDevice(&request, sizeof(request), 1);
}

void Qor_OrbNetRemoteControlUnsized::processZoneStatusReply(const ZoneStatusReply&) {
    QOR_SET_ERROR(Qor_Error_UnknownError, "");
}

bool Qor_OrbNetRemoteControlUnsized::readSceneStatus(uint8_t entryCount,
                                                     const std::vector<uint8_t>& data,
                                                     StatusReport& report) {
    size_t position = 0;
    for (unsigned entry = 0; entry < entryCount; ++entry) {
        if (position >= data.size()) break;
        const uint8_t tag = data[position++];
        const size_t width = SceneStatusReplyUnsized::valueWidth(tag);
        // Never past the received bytes, nor past what an 8-bit position reaches.
        if (width > data.size() - position || position + width > 0xFF) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                          "scene status entry runs past the received data");
            return false;
        }
        const uint8_t* value = data.data() + position;
        uint64_t number = 0;
        for (size_t i = 0; i < width; ++i) number |= uint64_t(value[i]) << (8 * i);
        switch (tag) {
            case 0:
                report.emplace(0, Qor_Variant(static_cast<int>(number)));
                break;
            case 3:
                report.emplace(3, Qor_Variant(static_cast<unsigned long long>(number)));
                break;
            case 4:
                report.emplace(4, Qor_Variant(number != 0));
                break;
            case 6:
                report.emplace(6, Qor_Variant(static_cast<unsigned int>(number)));
                break;
            case 7:
                report.emplace(7, Qor_Variant(std::vector<unsigned char>(value, value + 4)));
                break;
            case 1:
            case 2:
            case 5:
            case 8:
            case 9:
                report.emplace(tag, Qor_Variant(static_cast<unsigned short>(number)));
                break;
            default:
                break;
        }
        position += width;
    }
    return true;
}

void Qor_OrbNetRemoteControlUnsized::processSceneStatusReply(const SceneStatusReplyUnsized& header,
                                                             const std::vector<uint8_t>& data) {
    StatusReport report;
    // A reply whose entries run past its data is refused whole: nothing half read is shown.
    if (!readSceneStatus(header.entryCount, data, report)) {
        QOR_ERROR_LINE(this, "scene status of scene " << header.identifier << " refused: "
                                                      << data.size() << " data bytes");
        return;
    }
    emitSaStatus(header.identifier, report);
    if (header.stamp == statusStamp() && header.identifier != SceneStatusReplyUnsized::NoIdentifier)
        pChainStatus(static_cast<uint16_t>(header.identifier + 1));
}
