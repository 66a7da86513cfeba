#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// Live remote control of a stand-alone device (interface type 14).
class Qor_RemoteControlInterface : public Qor_Interface {
public:
    explicit Qor_RemoteControlInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::RemoteControl; }
    std::string getInterfaceName() const override;
    // The first supported property's and event's names; "" when there is none.
    std::string getSupportedProperties() const;
    std::string getSupportedEvent() const;
    // False without a call for a type outside 32 bits or a value outside 0 to 255.
    bool sendEvent(const std::string& eventName, int64_t eventType, int64_t value);
    bool startRemoteControlling();
    void stopRemoteControlling();
    bool isRemoteControlStarted() const;
    // Handles of library remote-control state listeners.
    void addListener(uint64_t listener);
    void removeListener(uint64_t listener);
    // Whether the file could be read; the first argument is not passed on.
    bool readRemoteFile(uint64_t ignored, const std::string& aName, int64_t vector);
    void emitAllStatusValues();
    void triggerScene(int32_t action, uint32_t sceneIndex, uint16_t dimmer, uint16_t speed,
                      uint32_t color);
};

}  // namespace Qorvane
