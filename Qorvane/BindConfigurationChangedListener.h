#pragma once

#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// Turns an Art-Net node's configuration changes into calls of a ConfigurationChangedListener.
// Its owner (the Art-Net interface wrapper) registers record() with user().
class BindConfigurationChangedListener : public Qor_Bridge {
public:
    explicit BindConfigurationChangedListener(
        std::shared_ptr<ConfigurationChangedListener> listener);

    Qor_C_ConfigurationChangedListener* record() { return &_record; }
    const std::shared_ptr<ConfigurationChangedListener>& listener() const { return _listener; }

private:
    Qor_C_ConfigurationChangedListener _record{};
    const std::shared_ptr<ConfigurationChangedListener> _listener;
};

}  // namespace Qorvane
