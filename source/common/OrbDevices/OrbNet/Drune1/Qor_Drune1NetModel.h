#pragma once

#include "OrbDevices/OrbNet/Drune1/Qor_Drune1Net.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"

// A Drune 1 model M on the network, its firmware answered from the holder H: M's settings
// and record over the family's network device.
template <class M, class H>
class Qor_Drune1NetModel : public Qor_FirmwareChannelModel<Qor_Drune1Net, H>, public M, public H {
public:
    using Qor_FirmwareChannelModel<Qor_Drune1Net, H>::Qor_FirmwareChannelModel;
    using M::getSettingValue;
    using M::setDmxSettings;
    using M::setSettingValue;
    using Qor_Drune1Net::getInterface;
    using Qor_Drune1Net::initialize;
    using Qor_Drune1Net::isConfigUpToDate;
    using Qor_Drune1Net::writeShow;

    // A record handed in by another library instance: its word at 36 is the show memory in
    // bytes.
    bool initMemberFromConfiguration(const typename M::Configuration& record) override {
        this->_memorySize = record.transportValue;
        return M::initMemberFromConfiguration(record);
    }
};
