#include "OrbDevices/OrbNet/Drune5/Qor_Drune5ANetRemoteControl.h"

#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteEvent.h"
#include "Runtime/Qor_MutexLocker.h"

const char* const Qor_Drune5ANetRemoteControl::RcEvents[EventCount] = {
    "On/Off", "Scene 1", "Scene 2", "Scene 3", "Scene 4", "Scene 5", "Scene 6",
    "Hand",   "Sat -",   "Sat +",   "Dim -",   "Dim +",   "Slider"};

const char* const Qor_Drune5ANetRemoteControl::RcProperties[PropertyCount] = {
    "Version",     "Authenticated", "Led Scene 1", "Led Scene 2", "Led Scene 3",
    "Led Scene 4", "Led Scene 5",   "Led Scene 6", "Led RGBColor"};

Qor_Drune5ANetRemoteControl::Qor_Drune5ANetRemoteControl(Qor_OrbNetDevice* device)
    : Qor_OrbNetCsaRemoteControl(device) {}

const Qor_Drune5ANetRemoteControl::EventIdMap* Qor_Drune5ANetRemoteControl::getEventIdMap() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(remoteDevice()));
    if (_eventIdMap) return _eventIdMap.get();
    auto map = std::make_unique<EventIdMap>();
    for (RcEvent id = RcEvent_OnOff; id <= RcEvent_Slider; id++) (*map)[RcEvents[id]] = id;
    _eventIdMap = std::move(map);
    return _eventIdMap.get();
}

std::vector<std::string> Qor_Drune5ANetRemoteControl::getSupportedProperties() {
    return {std::begin(RcProperties), std::end(RcProperties)};
}

std::vector<std::string> Qor_Drune5ANetRemoteControl::getSupportedEvents() {
    return {std::begin(RcEvents), std::end(RcEvents)};
}

std::set<Qor_IoEventType> Qor_Drune5ANetRemoteControl::getSupportedEventsTypes(
    std::string control) {
    std::set<Qor_IoEventType> types{static_cast<Qor_IoEventType>(1)};
    const auto add = [&types](std::initializer_list<int> more) {
        for (int type : more) types.insert(static_cast<Qor_IoEventType>(type));
    };
    if (control == "Slider")
        add({2, 3, 8});
    else if (control == "Sat -" || control == "Sat +" || control == "Dim -" || control == "Dim +")
        add({2, 3});
    else if (control != "On/Off" && control != "Hand")
        add({5});
    return types;
}

bool Qor_Drune5ANetRemoteControl::sendEvent(const std::string& control,
                                            const Qor_IoEventType& event, unsigned short value) {
    return Qor_OrbNetRemoteEvent::sendNamed(*this, remoteDevice(), RcEvents, EventCount, control,
                                            static_cast<uint8_t>(event), value,
                                            "Qor_Drune5ANet::sendEvent", " is not supported",
                                            [this](const std::vector<uint8_t>& request) {
                                                return sendToDevice(request.data(), request.size());
                                            });
}

unsigned int Qor_Drune5ANetRemoteControl::pAsk(const char* call) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string("Please call ") + call);
    return 0;
}

bool Qor_Drune5ANetRemoteControl::processExtraRemoteOpCode(uint16_t opCode,
                                                           const uint8_t header[10],
                                                           Qor_TcpSocket* socket) {
    if (opCode != OpStatus || !socket) return false;
    StatusMessageV1 message{};
    std::memcpy(message.data(), header, 10);
    if (!socket->receiveAll(&message[10], 1, 0)) return false;
    if (message[10] != 1) {
        QOR_SET_ERROR(
            message[10] < 1 ? Qor_Error_Qor_FirmwareTooOld : Qor_Error_Qor_FirmwareTooRecent,
            std::string());
        stopReceiving();
        return false;
    }
    if (!socket->receiveAll(&message[11], static_cast<unsigned>(message.size() - 11), 0))
        return false;
    processSystemStatusV1(message);
    return true;
}

// An emit-all request is answered once: the messages after it report only changes again.
void Qor_Drune5ANetRemoteControl::processSystemStatusV1(const StatusMessageV1& message) {
    const bool full =
        _emitAllRequested.exchange(false) || _lastStatusVersion != 1 || message != _lastStatus;
    if (full) {
        emitOnPropertyChange(RcProperties[0],
                             static_cast<unsigned>(message[10] | message[11] << 8));
        emitOnPropertyChange(RcProperties[1], static_cast<unsigned>(message[12]));
        for (unsigned scene = 0; scene < 6; ++scene)
            emitOnPropertyChange(RcProperties[2 + scene], (message[13] >> scene) & 1u);
        emitOnPropertyChange(RcProperties[8], static_cast<unsigned>(message[14] | message[15] << 8 |
                                                                    message[16] << 16));
        emitOnPropertyChange("EndStatusMessage", 1u);
    }
    _lastStatus = message;
    _lastStatusVersion = 1;
}
