#pragma once

#include <cstdint>
#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/Qor_Listeners.h"

namespace Qorvane {

// The virtual Art-Net new-port event's record: the exported functions offer no registration
// for it, so the record is the module's own.
struct Qor_C_NewPortListener {
    uint64_t _cbind;
    void (*onNewPort)(void* user, uint64_t device, uint32_t portNumber, uint16_t portAddress);
};

// Turns new-port events into calls of a NewPortListener. Nothing registers one yet.
class BindNewPortListener : public Qor_Bridge {
public:
    explicit BindNewPortListener(std::shared_ptr<NewPortListener> listener);

    Qor_C_NewPortListener* record() { return &_record; }
    const std::shared_ptr<NewPortListener>& listener() const { return _listener; }

private:
    Qor_C_NewPortListener _record{};
    const std::shared_ptr<NewPortListener> _listener;
};

}  // namespace Qorvane
