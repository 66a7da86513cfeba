#pragma once

#include "Runtime/Qor_ApiObject.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "Wrapper/C/Qor_CBind_Bridge.h"
#include "Wrapper/C/Qor_C_wrapper.h"

// Passes a stand-alone interface's show writing and reading progress to a
// caller's C record; messages arrive narrowed, "?" for characters above 255.
class Qor_CBind_CallBackOnProgress : public Qor_DmxComputedStandAloneInterface::CallBackOnProgress,
                                     public virtual Qor_ApiObject,
                                     public Qor_CBind_Bridge {
public:
    class Port : public Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
    public:
        Port(std::weak_ptr<Qor_HandleManager> table, uint64_t handle) : _link(table, handle) {}
        void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step,
                                         uint32_t stepCount, const Qor_WString& text) override;
        void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step,
                                         uint32_t stepCount, const Qor_WString& text) override;

        void onListenerDropped() override { _link.drop(this); }

    private:
        Qor_CBind_Link<Qor_CBind_CallBackOnProgress> _link;
    };

    static Port* create(const Qor_C_CallBackOnProgress& record, void* user, uint64_t* cbind);

    void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;

private:
    Qor_CBind_CallBackOnProgress(const Qor_C_CallBackOnProgress& record, void* user);
    const Qor_C_CallBackOnProgress _record;
};
