#pragma once

#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/StandAlone/CallBackOnProgress.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// One registration of a progress listener: the C record the library calls, whose user
// pointer is this bridge, and the listener it calls in turn.
class BindCallBackOnProgress : public Qor_Bridge {
public:
    explicit BindCallBackOnProgress(std::shared_ptr<CallBackOnProgress> listener);

    Qor_C_CallBackOnProgress* record() { return &_record; }
    const Qor_C_CallBackOnProgress* record() const { return &_record; }
    const std::shared_ptr<CallBackOnProgress>& listener() const { return _listener; }

private:
    Qor_C_CallBackOnProgress _record{};
    const std::shared_ptr<CallBackOnProgress> _listener;
};

}  // namespace Qorvane
