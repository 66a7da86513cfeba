#include "Wrapper/C/Qor_CBind_ConfigurationChangedListener.h"

Qor_CBind_ConfigurationChangedListener::Qor_CBind_ConfigurationChangedListener(
    const Qor_C_ConfigurationChangedListener& record, void* user)
    : Qor_Object("Qor_CBind_ConfigurationChangedListener"),
      Qor_CBind_Bridge(user),
      _record(record) {}

Qor_CBind_ConfigurationChangedListener::Port* Qor_CBind_ConfigurationChangedListener::create(
    const Qor_C_ConfigurationChangedListener& record, void* user, uint64_t* cbind) {
    return publish<Port>(new Qor_CBind_ConfigurationChangedListener(record, user), cbind);
}

void Qor_CBind_ConfigurationChangedListener::onConfigurationChanged(Qor_Device* device) {
    if (_record.onConfigurationChanged)
        _record.onConfigurationChanged(getUser(), deviceHandle(device));
}

void Qor_CBind_ConfigurationChangedListener::Port::onConfigurationChanged(Qor_Device* device) {
    _link.call([&](Qor_CBind_ConfigurationChangedListener& bridge) {
        bridge.onConfigurationChanged(device);
    });
}
