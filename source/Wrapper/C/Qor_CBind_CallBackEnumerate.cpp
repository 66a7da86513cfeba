#include "Wrapper/C/Qor_CBind_CallBackEnumerate.h"

Qor_CBind_CallBackEnumerate::Qor_CBind_CallBackEnumerate(const Qor_C_CallBackEnumerate& record,
                                                         void* user)
    : Qor_Object("Qor_CBind_CallBackEnumerate"), Qor_CBind_Bridge(user), _record(record) {}

Qor_CBind_CallBackEnumerate::Port* Qor_CBind_CallBackEnumerate::create(
    const Qor_C_CallBackEnumerate& record, void* user, uint64_t* cbind) {
    return publish<Port>(new Qor_CBind_CallBackEnumerate(record, user), cbind);
}

void Qor_CBind_CallBackEnumerate::onBusError(Qor_BusType busType, Qor_ErrorCode error) {
    if (_record.OnBusError) _record.OnBusError(getUser(), busType, error);
}

void Qor_CBind_CallBackEnumerate::onDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                                                const std::string& title,
                                                const std::string& description) {
    if (_record.OnDeviceFound)
        _record.OnDeviceFound(getUser(), busType, supportState, title.c_str(), description.c_str());
}

void Qor_CBind_CallBackEnumerate::onEndEnumerate(Qor_ErrorCode error) {
    if (_record.OnEndEnumerate) _record.OnEndEnumerate(getUser(), error);
}

void Qor_CBind_CallBackEnumerate::Port::onBusError(Qor_BusType busType, Qor_ErrorCode error) {
    _link.call([&](Qor_CBind_CallBackEnumerate& bridge) { bridge.onBusError(busType, error); });
}

void Qor_CBind_CallBackEnumerate::Port::onDeviceFound(Qor_BusType busType,
                                                      Qor_SupportState supportState,
                                                      const std::string& title,
                                                      const std::string& description) {
    _link.call([&](Qor_CBind_CallBackEnumerate& bridge) {
        bridge.onDeviceFound(busType, supportState, title, description);
    });
}

void Qor_CBind_CallBackEnumerate::Port::onEndEnumerate(Qor_ErrorCode error) {
    _link.call([&](Qor_CBind_CallBackEnumerate& bridge) { bridge.onEndEnumerate(error); });
}
