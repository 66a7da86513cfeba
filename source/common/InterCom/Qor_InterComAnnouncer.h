#pragma once

#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_InstanceAnnouncer.h"

class Qor_Qorstack;

// The library object's announcer: a Qor_InterCom of its own, seen through the object model's
// announcer interface.
class Qor_InterComAnnouncer : public Qor_InstanceAnnouncer {
public:
    explicit Qor_InterComAnnouncer(Qor_Qorstack& library);
    // The library object's factory: null when there is no memory for it.
    static Qor_InstanceAnnouncer* create(Qor_Qorstack& library);

    Qor_InterCom* interCom() override { return &_interCom; }
    bool open() override { return _interCom.open(); }
    bool enumerate() override { return _interCom.enumerate(); }
    bool close() override { return _interCom.close(); }
    bool sendNewDeviceStatus(Qor_DeviceState state, const std::string& uid) override {
        return _interCom.sendNewDeviceStatus(state, uid);
    }
    std::string getOtherInstanceSoftwareName(uint64_t instanceId) override {
        return _interCom.getQorInstanceById(instanceId).softwareName;
    }
    bool askCloseDeviceInOtherInstance(const std::string& uid) override {
        return _interCom.askCloseDeviceInOtherInstance(uid);
    }

private:
    Qor_InterCom _interCom;
};
