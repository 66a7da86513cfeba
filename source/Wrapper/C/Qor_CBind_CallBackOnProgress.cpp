#include "Wrapper/C/Qor_CBind_CallBackOnProgress.h"

Qor_CBind_CallBackOnProgress::Qor_CBind_CallBackOnProgress(const Qor_C_CallBackOnProgress& record,
                                                           void* user)
    : Qor_Object("Qor_CBind_CallBackOnProgress"), Qor_CBind_Bridge(user), _record(record) {}

Qor_CBind_CallBackOnProgress::Port* Qor_CBind_CallBackOnProgress::create(
    const Qor_C_CallBackOnProgress& record, void* user, uint64_t* cbind) {
    return publish<Port>(new Qor_CBind_CallBackOnProgress(record, user), cbind);
}

void Qor_CBind_CallBackOnProgress::OnStandAloneWritingProgress(const Qor_Device* device,
                                                               uint32_t step, uint32_t stepCount,
                                                               const Qor_WString& text) {
    if (_record.OnStandAloneWritingProgress)
        _record.OnStandAloneWritingProgress(getUser(), deviceHandle(device), step, stepCount,
                                            text.toString().c_str());
}

void Qor_CBind_CallBackOnProgress::OnStandAloneReadingProgress(const Qor_Device* device,
                                                               uint32_t step, uint32_t stepCount,
                                                               const Qor_WString& text) {
    if (_record.OnStandAloneReadingProgress)
        _record.OnStandAloneReadingProgress(getUser(), deviceHandle(device), step, stepCount,
                                            text.toString().c_str());
}

void Qor_CBind_CallBackOnProgress::Port::OnStandAloneWritingProgress(const Qor_Device* device,
                                                                     uint32_t step,
                                                                     uint32_t stepCount,
                                                                     const Qor_WString& text) {
    _link.call([&](Qor_CBind_CallBackOnProgress& bridge) {
        bridge.OnStandAloneWritingProgress(device, step, stepCount, text);
    });
}

void Qor_CBind_CallBackOnProgress::Port::OnStandAloneReadingProgress(const Qor_Device* device,
                                                                     uint32_t step,
                                                                     uint32_t stepCount,
                                                                     const Qor_WString& text) {
    _link.call([&](Qor_CBind_CallBackOnProgress& bridge) {
        bridge.OnStandAloneReadingProgress(device, step, stepCount, text);
    });
}
