#include "Production/Producers/Qor_Parvo11DProducer.h"

uint16_t Qor_Parvo11DProducer::getTestDmxCount() const {
    return getProductionProfile() == ProductionProfile_Factory ? 4 : 8;
}

Qor_OrbDeviceProducerNewGeneration::DmxInOutMap Qor_Parvo11DProducer::getTestDmxInOutMap() const {
    DmxInOutMap pairs{{0, 1}, {2, 3}};
    if (getProductionProfile() == ProductionProfile_Shipping) pairs.insert({{5, 7}, {6, 8}});
    return pairs;
}
