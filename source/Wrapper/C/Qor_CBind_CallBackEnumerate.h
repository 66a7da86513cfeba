#pragma once

#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_ApiObject.h"
#include "Wrapper/C/Qor_CBind_Bridge.h"
#include "Wrapper/C/Qor_C_wrapper.h"

// Passes the library's enumeration events to a caller's C record.
class Qor_CBind_CallBackEnumerate : public Qor_Qorstack::CallBackEnumerate,
                                    public virtual Qor_ApiObject,
                                    public Qor_CBind_Bridge {
public:
    class Port : public Qor_Qorstack::CallBackEnumerate {
    public:
        Port(std::weak_ptr<Qor_HandleManager> table, uint64_t handle) : _link(table, handle) {}
        void onBusError(Qor_BusType busType, Qor_ErrorCode error) override;
        void onDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                           const std::string& title, const std::string& description) override;
        void onEndEnumerate(Qor_ErrorCode error) override;

        void onListenerDropped() override { _link.drop(this); }

    private:
        Qor_CBind_Link<Qor_CBind_CallBackEnumerate> _link;
    };

    // Null, with error 68, when there is no handle table.
    static Port* create(const Qor_C_CallBackEnumerate& record, void* user, uint64_t* cbind);

    void onBusError(Qor_BusType busType, Qor_ErrorCode error) override;
    void onDeviceFound(Qor_BusType busType, Qor_SupportState supportState, const std::string& title,
                       const std::string& description) override;
    void onEndEnumerate(Qor_ErrorCode error) override;

private:
    Qor_CBind_CallBackEnumerate(const Qor_C_CallBackEnumerate& record, void* user);
    const Qor_C_CallBackEnumerate _record;
};
