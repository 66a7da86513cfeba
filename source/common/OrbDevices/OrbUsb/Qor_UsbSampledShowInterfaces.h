#pragma once

#include "Dmx/Qor_DmxIoInterface.h"
#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_InterfaceType.h"
#include "Interfaces/Qor_IoPortInterface.h"
#include "Interfaces/Qor_RtcInterface.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"

// The interfaces every USB model with polled ports and sampled shows kept as files answers
// alike: live DMX, the ports, both show kinds through the sampled interface, the clock and
// the default file store. The model decides when they are offered and answers the rest.
class Qor_UsbSampledShowInterfaces {
public:
    static bool answers(Qor_InterfaceType type) {
        switch (type) {
            case Qor_InterfaceType_DmxIo:
            case Qor_InterfaceType_IoPort:
            case Qor_InterfaceType_DmxComputedStandAlone:
            case Qor_InterfaceType_DmxSampledStandAlone:
            case Qor_InterfaceType_Rtc:
            case Qor_InterfaceType_FileManager:
                return true;
            default:
                return false;
        }
    }

    // nullptr for a type it does not answer.
    template <typename Model>
    static Qor_Interface* of(Model& model, Qor_InterfaceType type) {
        switch (type) {
            case Qor_InterfaceType_DmxIo:
                return static_cast<Qor_DmxIoInterface*>(&model);
            case Qor_InterfaceType_IoPort:
                return static_cast<Qor_IoPortInterface*>(&model);
            case Qor_InterfaceType_DmxComputedStandAlone:
            case Qor_InterfaceType_DmxSampledStandAlone:
                return static_cast<Qor_DmxSampledStandAloneInterface*>(&model);
            case Qor_InterfaceType_Rtc:
                return static_cast<Qor_RtcInterface*>(&model);
            case Qor_InterfaceType_FileManager:
                return model.fileManagerDefaultInterface();
            default:
                return nullptr;
        }
    }
};
