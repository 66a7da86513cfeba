#include "Production/Producers/Qor_Varn1AProducer.h"

#include "Production/Producers/Qor_NewGenerationProducerModels.h"

std::vector<Qor_OrbDeviceProducerNewGeneration::ProductionStepUid>
Qor_Varn1AProducer::pGetProductionProfileSteps(ProductionProfile profile) const {
    return Qor_NewGenerationProducerModels::pick(profile, Qor_NewGenerationProducerModels::Varn1A,
                                                 Qor_NewGenerationProducerModels::Varn1A);
}
