#pragma once

#include <cstdint>

#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"

class Qor_Device;

// Time code a device receives (interface 17), handed to listeners on its receiving thread.
class Qor_TimeCodeInterface : public Qor_Interface {
public:
    // In the byte order of an Art-Net time-code packet.
    struct TimeCode {
        uint8_t frames = 0;
        uint8_t seconds = 0;
        uint8_t minutes = 0;
        uint8_t hours = 0;
        uint8_t type = 0;
    };
    class TimeCodeListener : public Qor_Listener {
    public:
        virtual void onTimeCode(Qor_Device* device, TimeCode code) = 0;
    };

    Qor_TimeCodeInterface() : Qor_Interface(Qor_InterfaceType_TimeCode) {}
    // No device of this system receives time code yet: whether one is received now.
    virtual bool isTimeCodeReceived() const = 0;

    void addTimeCodeListener(TimeCodeListener* listener);
    void removeTimeCodeListener(TimeCodeListener* listener);
    void emitOnTimeCode(Qor_Device* device, TimeCode code);

private:
    Qor_ListenerManager<TimeCodeListener> _listeners;
};
