#pragma once

#include "ObjectModel/Qor_Bus.h"
#include "Runtime/Qor_ApiObject.h"
#include "Wrapper/C/Qor_CBind_Bridge.h"
#include "Wrapper/C/Qor_C_wrapper.h"

// Passes the library's hot-plug events to a caller's C record; devices become handles.
class Qor_CBind_CallBackHotPlug : public Qor_Bus::CallBackHotPlug,
                                  public virtual Qor_ApiObject,
                                  public Qor_CBind_Bridge {
public:
    class Port : public Qor_Bus::CallBackHotPlug {
    public:
        Port(std::weak_ptr<Qor_HandleManager> table, uint64_t handle) : _link(table, handle) {}
        bool onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                             const Qor_BusType& busType, const std::string& modelName,
                             const std::string& connection) override;
        bool onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) override;
        void onDeviceListChanged() override;

        void onListenerDropped() override { _link.drop(this); }

    private:
        Qor_CBind_Link<Qor_CBind_CallBackHotPlug> _link;
    };

    static Port* create(const Qor_C_CallBackHotPlug& record, void* user, uint64_t* cbind);

    bool onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                         const Qor_BusType& busType, const std::string& modelName,
                         const std::string& connection) override;
    bool onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) override;
    void onDeviceListChanged() override;

private:
    Qor_CBind_CallBackHotPlug(const Qor_C_CallBackHotPlug& record, void* user);
    const Qor_C_CallBackHotPlug _record;
};
