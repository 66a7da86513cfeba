#pragma once

#include "ObjectModel/Qor_BusType.h"
#include "Wrapper/C/Qor_C_wrapper.h"

// A software profile answered by a caller's C record over Base: a null field answers as
// Base does. The bridge is the exported interface's own object, which nobody else could
// free: the library deletes it at its end whatever the record answers.
template <typename Base>
class Qor_CBind_ProfileAnswers : public Base {
public:
    Qor_CBind_ProfileAnswers(const Qor_C_SoftwareProfile& record, void* user)
        : _record(record), _user(user) {}

    bool enumerateUsedDevice() const override {
        if (!_record.enumerateUsedDevice) return Base::enumerateUsedDevice();
        return _record.enumerateUsedDevice(_user) != 0;
    }
    bool enumerateCloseAllDevices() const override {
        if (!_record.enumerateCloseAllDevices) return Base::enumerateCloseAllDevices();
        return _record.enumerateCloseAllDevices(_user) != 0;
    }
    bool getBusSupport(Qor_BusType busType) const override {
        if (!_record.getBusSupport) return Base::getBusSupport(busType);
        return _record.getBusSupport(_user, busType) != 0;
    }
    bool shouldBeDeletedByQor() const override { return true; }
    bool updateDeviceListOnManualChange(Qor_BusType busType) const override {
        if (!_record.updateDeviceListOnManualChange)
            return Base::updateDeviceListOnManualChange(busType);
        return _record.updateDeviceListOnManualChange(_user, busType) != 0;
    }
    bool isInInternetOfflineMode() const override {
        if (!_record.isInInternetOfflineMode) return Base::isInInternetOfflineMode();
        return _record.isInInternetOfflineMode(_user) != 0;
    }

private:
    const Qor_C_SoftwareProfile _record;
    void* const _user;
};
