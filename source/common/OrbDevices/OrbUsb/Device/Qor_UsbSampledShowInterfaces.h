#pragma once

#include <array>

#include "Dmx/Qor_DmxIoInterface.h"
#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_IoPortInterface.h"
#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"

// The interfaces every USB model with polled ports and sampled shows kept as files answers
// alike, while open: live DMX, the ports, both show kinds through the sampled interface, the
// clock and the default file store. A model joins its own rows after these.
template <typename Model>
struct Qor_UsbSampledShowInterfaces {
    using Table = Qor_InterfaceTable<Model>;
    static constexpr std::array<typename Table::Row, 6> Rows = {
        Table::template as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
        Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
        Table::template as<Qor_DmxSampledStandAloneInterface>(
            Qor_InterfaceType_DmxComputedStandAlone),
        Table::template as<Qor_DmxSampledStandAloneInterface>(
            Qor_InterfaceType_DmxSampledStandAlone),
        Table::template as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
        Table::fileManager(),
    };
};
