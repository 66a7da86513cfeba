#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANetRemoteControl.h"

#include <cstring>

#include "OrbDevices/OrbNet/Qor_OrbNetDevice.h"
#include "Qor_Debug.h"
#include "Qor_MutexLocker.h"

const char* const Qor_Drune3ANetRemoteControl::RcEvents[EventCount] = {
    "Set",    "OnOff", "Right",  "Scene", "Speed", "Hand",
    "Cancel", "Left",  "Dimmer", "Color", "Slider"};

const char* const Qor_Drune3ANetRemoteControl::RcProperties[28] = {"Version",
                                                                   "SceneNumber",
                                                                   "SceneName",
                                                                   "ZoneNumber",
                                                                   "ZoneName",
                                                                   "DimmerValue",
                                                                   "ColorValueR",
                                                                   "ColorValueG",
                                                                   "ColorValueB",
                                                                   "SpeedValue",
                                                                   "isSpeedIconVisible",
                                                                   "isColorIconVisible",
                                                                   "isDimmerIconVisible",
                                                                   "RemoteClientCount",
                                                                   "LiveModeIsActive",
                                                                   "ScreenCurrent",
                                                                   "LedStatusBin",
                                                                   "ZoneCount",
                                                                   "SceneState",
                                                                   "SceneImgDisplayed",
                                                                   "SceneImgFullScreen",
                                                                   "ExtraColorID1",
                                                                   "ExtraColorValue1",
                                                                   "ExtraColorID2",
                                                                   "ExtraColorValue2",
                                                                   "ExtraColorID3",
                                                                   "ExtraColorValue3",
                                                                   "Authenticated"};

namespace {

// A name from the caller as it may go into the log: bytes outside printable ASCII as \xHH.
std::string escaped(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace

Qor_Drune3ANetRemoteControl::Qor_Drune3ANetRemoteControl(Qor_OrbNetDevice* device)
    : Qor_OrbNetSsaRemoteControl(device) {}

bool Qor_Drune3ANetRemoteControl::startRemoteControlling(RemoteControlProtocol protocol) {
    if (remoteDevice()->getDeviceFirmwareVersion() < RemoteFirmware) {
        QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooOld, std::string());
        return false;
    }
    _lastStatusVersion = -1;
    std::memset(_lastReported, 0, sizeof(_lastReported));
    return Qor_OrbNetSsaRemoteControl::startRemoteControlling(protocol);
}

std::vector<std::string> Qor_Drune3ANetRemoteControl::getSupportedProperties() {
    return {std::begin(RcProperties), std::end(RcProperties)};
}

std::vector<std::string> Qor_Drune3ANetRemoteControl::getSupportedEvents() {
    return {std::begin(RcEvents), std::end(RcEvents)};
}

std::set<Qor_IoEventType> Qor_Drune3ANetRemoteControl::getSupportedEventsTypes(
    std::string control) {
    return control == "Slider" ? getStandardSupportedEventsForSlider()
                               : getStandardSupportedEventsForButtons();
}

std::vector<uint8_t> Qor_Drune3ANetRemoteControl::eventRequest(uint8_t id,
                                                               const Qor_IoEventType& event,
                                                               unsigned short value) const {
    std::vector<uint8_t> request(14, 0);
    std::memcpy(request.data(), remoteDevice()->getKemID(), 8);
    request[8] = OpRemoteEvent & 0xFF;
    request[9] = OpRemoteEvent >> 8;
    request[10] = id;
    request[11] = static_cast<uint8_t>(event);
    request[12] = static_cast<uint8_t>(value & 0xFF);
    request[13] = static_cast<uint8_t>(value >> 8);
    return request;
}

bool Qor_Drune3ANetRemoteControl::sendEvent(const std::string& control,
                                            const Qor_IoEventType& event, unsigned short value) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(remoteDevice()));
    if (!isRemoteControlStarted()) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    for (uint8_t id = 0; id < EventCount; ++id) {
        if (control != RcEvents[id]) continue;
        const std::vector<uint8_t> request = eventRequest(id, event, value);
        return sendToDevice(request.data(), request.size());
    }
    Qor_Debug::writeErrorLine(remoteDevice(), "Qor_Drune3ANetRemoteControl::sendEvent",
                              " event: " + escaped(control) + "is not supported");
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}

unsigned int Qor_Drune3ANetRemoteControl::pAsk(const char* call) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string("Please call ") + call);
    return 0;
}
