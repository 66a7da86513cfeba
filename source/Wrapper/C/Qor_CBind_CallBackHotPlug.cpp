#include "Wrapper/C/Qor_CBind_CallBackHotPlug.h"

Qor_CBind_CallBackHotPlug::Qor_CBind_CallBackHotPlug(const Qor_C_CallBackHotPlug& record,
                                                     void* user)
    : Qor_Object("Qor_CBind_CallBackHotPlug"), Qor_CBind_Bridge(user), _record(record) {}

Qor_CBind_CallBackHotPlug::Port* Qor_CBind_CallBackHotPlug::create(
    const Qor_C_CallBackHotPlug& record, void* user, uint64_t* cbind) {
    return publish<Port>(new Qor_CBind_CallBackHotPlug(record, user), cbind);
}

bool Qor_CBind_CallBackHotPlug::onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                                                const Qor_BusType& busType,
                                                const std::string& modelName,
                                                const std::string& connection) {
    if (!_record.onDeviceArrival) return false;
    return _record.onDeviceArrival(getUser(), deviceHandle(device), supportState, busType,
                                   modelName.c_str(), connection.c_str()) != 0;
}

bool Qor_CBind_CallBackHotPlug::onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) {
    if (!_record.onDeviceLeft) return false;
    return _record.onDeviceLeft(getUser(), deviceHandle(device), busType) != 0;
}

void Qor_CBind_CallBackHotPlug::onDeviceListChanged() {
    if (_record.onDeviceListChanged) _record.onDeviceListChanged(getUser());
}

bool Qor_CBind_CallBackHotPlug::Port::onDeviceArrival(Qor_Device* device,
                                                      Qor_SupportState supportState,
                                                      const Qor_BusType& busType,
                                                      const std::string& modelName,
                                                      const std::string& connection) {
    bool answer = false;
    _link.call([&](Qor_CBind_CallBackHotPlug& bridge) {
        answer = bridge.onDeviceArrival(device, supportState, busType, modelName, connection);
    });
    return answer;
}

bool Qor_CBind_CallBackHotPlug::Port::onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) {
    bool answer = false;
    _link.call(
        [&](Qor_CBind_CallBackHotPlug& bridge) { answer = bridge.onDeviceLeft(device, busType); });
    return answer;
}

void Qor_CBind_CallBackHotPlug::Port::onDeviceListChanged() {
    _link.call([](Qor_CBind_CallBackHotPlug& bridge) { bridge.onDeviceListChanged(); });
}
