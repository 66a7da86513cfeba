#pragma once

#include "ArtNet/Qor_ArtNetInterface.h"
#include "Runtime/Qor_ApiObject.h"
#include "Wrapper/C/Qor_CBind_Bridge.h"
#include "Wrapper/C/Qor_C_wrapper.h"

class Qor_Device;

// Passes an Art-Net node's configuration changes to a caller's C record, which is
// copied: the caller's may move or go once the bridge is made.
class Qor_CBind_ConfigurationChangedListener
    : public Qor_ArtNetInterface::ConfigurationChangedListener,
      public virtual Qor_ApiObject,
      public Qor_CBind_Bridge {
public:
    class Port : public Qor_ArtNetInterface::ConfigurationChangedListener {
    public:
        Port(std::weak_ptr<Qor_HandleManager> table, uint64_t handle) : _link(table, handle) {}
        void onConfigurationChanged(Qor_Device* device) override;

        void onListenerDropped() override { _link.drop(this); }

    private:
        Qor_CBind_Link<Qor_CBind_ConfigurationChangedListener> _link;
    };

    static Port* create(const Qor_C_ConfigurationChangedListener& record, void* user,
                        uint64_t* cbind);

    void onConfigurationChanged(Qor_Device* device) override;

private:
    Qor_CBind_ConfigurationChangedListener(const Qor_C_ConfigurationChangedListener& record,
                                           void* user);
    const Qor_C_ConfigurationChangedListener _record;
};
