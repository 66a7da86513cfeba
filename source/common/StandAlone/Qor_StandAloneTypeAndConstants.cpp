/*
 * Defines the constant table that gives each patch output type its name, maximum channel count and
 * I/O modes.
 */
#include "Qor_StandAloneTypeAndConstants.h"

const std::map<Qor_StandAloneTypeAndConstants::PatchIoType,
               Qor_StandAloneTypeAndConstants::PatchIoInformation>
    Qor_StandAloneTypeAndConstants::patchOutMap = {
        {PatchIo_Dmx, {"DMX", 512, {Qor_IoMode_Output}}},
        {PatchIo_Relay, {"Relay", 1, {Qor_IoMode_Output}}},
};
