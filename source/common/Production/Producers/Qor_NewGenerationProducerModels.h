#pragma once

#include <vector>

#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

// The newer members' step lists, built once when the library is loaded.
struct Qor_NewGenerationProducerModels {
    using Steps = std::vector<Qor_OrbDeviceProducerNewGeneration::ProductionStepUid>;
    static const Steps Parvo11Factory, Parvo11Shipping, Varn1A, Varn2AFactory, Varn2AShipping,
        GrendleW1;

    static Steps pick(Qor_OrbDeviceProducer::ProductionProfile profile, const Steps& factory,
                      const Steps& shipping) {
        switch (profile) {
            case Qor_OrbDeviceProducer::ProductionProfile_Factory:
                return factory;
            case Qor_OrbDeviceProducer::ProductionProfile_Shipping:
                return shipping;
        }
        return {};
    }
};
