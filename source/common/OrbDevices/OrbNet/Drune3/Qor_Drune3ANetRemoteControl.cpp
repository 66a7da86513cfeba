#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANetRemoteControl.h"

#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteEvent.h"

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

// Where each property sits in each message version (-1: not carried) and how wide it is (0:
// a name, 10 bytes in version 0 and 12 otherwise). The stored value is at the version-4 place.
struct StatusField {
    int at[5];
    uint8_t width;
};
constexpr StatusField StatusFields[28] = {
    {{-1, 9, 9, 9, 10}, 1},    {{9, 10, 10, 10, 11}, 2},  {{11, 12, 12, 12, 13}, 0},
    {{21, 24, 24, 24, 25}, 1}, {{22, 25, 25, 25, 26}, 0}, {{32, 37, 37, 37, 38}, 2},
    {{34, 39, 39, 39, 40}, 1}, {{35, 40, 40, 40, 41}, 1}, {{36, 41, 41, 41, 42}, 1},
    {{37, 42, 42, 42, 43}, 2}, {{39, 44, 44, 44, 45}, 1}, {{40, 45, 45, 45, 46}, 1},
    {{41, 46, 46, 46, 47}, 1}, {{42, 47, 47, 47, 48}, 1}, {{43, 48, 48, 48, 49}, 1},
    {{44, 49, 49, 49, 50}, 1}, {{45, 50, 50, 50, 51}, 1}, {{46, 51, 51, 51, 52}, 1},
    {{47, 52, 52, 52, 53}, 1}, {{-1, -1, 53, 53, 54}, 1}, {{-1, -1, 54, 54, 55}, 1},
    {{-1, -1, -1, -1, 56}, 2}, {{-1, -1, -1, -1, 58}, 1}, {{-1, -1, -1, -1, 59}, 2},
    {{-1, -1, -1, -1, 61}, 1}, {{-1, -1, -1, -1, 62}, 2}, {{-1, -1, -1, -1, 64}, 1},
    {{-1, -1, -1, -1, 65}, 1}};
constexpr int SceneNameField = 2;

unsigned int fieldValue(const uint8_t* bytes, uint8_t width) {
    return width == 2 ? static_cast<unsigned int>(bytes[0] | (bytes[1] << 8)) : bytes[0];
}

// A name field ends at its first zero byte or at its end; its bytes are Latin-1.
Qor_WString fieldName(const uint8_t* bytes, size_t width) {
    char text[13] = {};
    std::memcpy(text, bytes, width);
    Qor_WString name;
    name.fromLatin1String(std::string(text));
    return name;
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
    return Qor_OrbNetRemoteEvent::request(remoteDevice()->getKemID(), id,
                                          static_cast<uint8_t>(event), value);
}

bool Qor_Drune3ANetRemoteControl::sendEvent(const std::string& control,
                                            const Qor_IoEventType& event, unsigned short value) {
    return Qor_OrbNetRemoteEvent::sendNamed(
        *this, remoteDevice(), RcEvents, EventCount, control, static_cast<uint8_t>(event), value,
        "Qor_Drune3ANetRemoteControl::sendEvent", "is not supported",
        [this](const std::vector<uint8_t>& request) {
            return sendToDevice(request.data(), request.size());
        });
}

unsigned int Qor_Drune3ANetRemoteControl::pAsk(const char* call) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string("Please call ") + call);
    return 0;
}

template <size_t N>
bool Qor_Drune3ANetRemoteControl::pReadStatus(
    const uint8_t* header, Qor_TcpSocket* socket, size_t from,
    void (Qor_Drune3ANetRemoteControl::*process)(const std::array<uint8_t, N>&)) {
    std::array<uint8_t, N> message{};
    std::memcpy(message.data(), header, from);
    if (!socket->receiveAll(message.data() + from, static_cast<unsigned>(N - from), 0))
        return false;
    (this->*process)(message);
    return true;
}

bool Qor_Drune3ANetRemoteControl::processExtraRemoteOpCode(uint16_t opCode,
                                                           const uint8_t header[10],
                                                           Qor_TcpSocket* socket) {
    if (!socket) return false;
    using Self = Qor_Drune3ANetRemoteControl;
    switch (opCode) {
        case OpStatusV0:
            return pReadStatus(header, socket, 10, &Self::processSystemStatusV0);
        case OpStatusV1:
            return pReadStatus(header, socket, 10, &Self::processSystemStatusV1);
        case OpStatusV2:
            return pReadStatus(header, socket, 10, &Self::processSystemStatusV2);
        case OpStatusV3:
            return pReadStatus(header, socket, 10, &Self::processSystemStatusV3);
        case OpStatusV4: {
            uint8_t withVersion[11];
            std::memcpy(withVersion, header, 10);
            if (!socket->receiveAll(&withVersion[10], 1, 0)) return false;
            if (withVersion[10] != 4) {
                QOR_SET_ERROR(withVersion[10] < 4 ? Qor_Error_Qor_FirmwareTooOld
                                                  : Qor_Error_Qor_FirmwareTooRecent,
                              std::string());
                stopReceiving();
                return false;
            }
            return pReadStatus(withVersion, socket, 11, &Self::processSystemStatusV4);
        }
        default:
            return Qor_OrbNetSsaRemoteControl::processExtraRemoteOpCode(opCode, header, socket);
    }
}

void Qor_Drune3ANetRemoteControl::processSystemStatusV0(const ScreenStatusMessageV0& message) {
    pProcessStatus(0, message.data());
}

void Qor_Drune3ANetRemoteControl::processSystemStatusV1(const ScreenStatusMessageV1& message) {
    pProcessStatus(1, message.data());
}

void Qor_Drune3ANetRemoteControl::processSystemStatusV2(const ScreenStatusMessageV2& message) {
    pProcessStatus(2, message.data());
}

void Qor_Drune3ANetRemoteControl::processSystemStatusV3(const ScreenStatusMessageV3& message) {
    pProcessStatus(3, message.data());
}

void Qor_Drune3ANetRemoteControl::processSystemStatusV4(const ScreenStatusMessageV4& message) {
    pProcessStatus(4, message.data());
}

void Qor_Drune3ANetRemoteControl::sendFieldSceneName(const ScreenStatusMessageV4& message) {
    emitOnPropertyChange(RcProperties[SceneNameField], fieldName(message.data() + 13, 12));
}

void Qor_Drune3ANetRemoteControl::checkFieldSceneName(const ScreenStatusMessageV4& message,
                                                      bool& changed) {
    if (_lastStatusVersion != -1 && std::memcmp(message.data() + 13, _lastReported + 13, 12) == 0)
        return;
    sendFieldSceneName(message);
    std::memcpy(_lastReported + 13, message.data() + 13, 12);
    changed = true;
}

// Every report, full or not, stores what it reported, so the next message reports only the
// values that changed since.
void Qor_Drune3ANetRemoteControl::pProcessStatus(int version, const uint8_t* message) {
    const bool full = _emitAllRequested.exchange(false) || _lastStatusVersion != version;
    const size_t nameWidth = version == 0 ? 10 : 12;
    int order[28];
    for (int i = 0; i < 28; ++i) order[i] = i;
    if (version == 1 && !full) std::swap(order[0], order[1]);
    bool changed = false;
    for (int index : order) {
        const StatusField& field = StatusFields[index];
        const int at = field.at[version];
        if (at < 0) continue;
        const uint8_t* bytes = message + at;
        uint8_t* stored = _lastReported + field.at[4];
        if (field.width == 0) {
            if (!full && std::memcmp(bytes, stored, nameWidth) == 0) continue;
            emitOnPropertyChange(RcProperties[index], fieldName(bytes, nameWidth));
            std::memcpy(stored, bytes, nameWidth);
        } else {
            const unsigned int value = fieldValue(bytes, field.width);
            if (!full && value == fieldValue(stored, field.width)) continue;
            emitOnPropertyChange(RcProperties[index], value);
            std::memcpy(stored, bytes, field.width);
        }
        changed = true;
    }
    if (full || changed) emitOnPropertyChange("EndStatusMessage", 1u);
    _lastStatusVersion = version;
}
