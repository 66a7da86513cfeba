#pragma once

#include "Qor_ApiObject.h"
#include "Qor_Listener.h"
#include "Wrapper/C/Qor_CBind_Bridge.h"
#include "Wrapper/C/Qor_C_wrapper.h"

class Qor_Device;

// Passes an Art-Net node's configuration changes to a caller's C record, which is
// copied: the caller's may move or go once the bridge is made.
class Qor_CBind_ConfigurationChangedListener : public virtual Qor_ApiObject,
                                               public Qor_CBind_Bridge {
public:
    // What a node calls when its configuration changed. The library's Art-Net node class
    // does not exist yet; its own listener type takes this one's place once it does.
    class Listener : public Qor_Listener {
    public:
        virtual void onConfigurationChanged(const Qor_Device* device) = 0;
    };

    class Port : public Listener {
    public:
        Port(std::weak_ptr<Qor_HandleManager> table, uint64_t handle) : _link(table, handle) {}
        void onConfigurationChanged(const Qor_Device* device) override;

    private:
        Qor_CBind_Link<Qor_CBind_ConfigurationChangedListener> _link;
    };

    static Port* create(const Qor_C_ConfigurationChangedListener& record, void* user,
                        uint64_t* cbind);

    void onConfigurationChanged(const Qor_Device* device);

private:
    Qor_CBind_ConfigurationChangedListener(const Qor_C_ConfigurationChangedListener& record,
                                           void* user);
    const Qor_C_ConfigurationChangedListener _record;
};
