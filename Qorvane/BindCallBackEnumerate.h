#pragma once

#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// Turns the library's enumeration events into calls of a CallBackEnumerate.
class BindCallBackEnumerate : public Qor_Bridge {
public:
    explicit BindCallBackEnumerate(std::shared_ptr<CallBackEnumerate> listener);

    Qor_C_CallBackEnumerate* record() { return &_record; }
    const std::shared_ptr<CallBackEnumerate>& listener() const { return _listener; }

private:
    Qor_C_CallBackEnumerate _record{};
    const std::shared_ptr<CallBackEnumerate> _listener;
};

}  // namespace Qorvane
