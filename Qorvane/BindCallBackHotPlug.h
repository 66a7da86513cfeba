#pragma once

#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// Turns the library's hot-plug events into calls of a CallBackHotPlug with device wrappers.
class BindCallBackHotPlug : public Qor_Bridge {
public:
    explicit BindCallBackHotPlug(std::shared_ptr<CallBackHotPlug> listener);

    Qor_C_CallBackHotPlug* record() { return &_record; }
    const std::shared_ptr<CallBackHotPlug>& listener() const { return _listener; }

private:
    Qor_C_CallBackHotPlug _record{};
    const std::shared_ptr<CallBackHotPlug> _listener;
};

}  // namespace Qorvane
