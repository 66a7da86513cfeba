#include "Production/Producers/Qor_Varn2AProducer.h"

#include "Production/Producers/Qor_NewGenerationProducerModels.h"

std::vector<Qor_OrbDeviceProducerNewGeneration::ProductionStepUid>
Qor_Varn2AProducer::pGetProductionProfileSteps(ProductionProfile profile) const {
    return Qor_NewGenerationProducerModels::pick(profile,
                                                 Qor_NewGenerationProducerModels::Varn2AFactory,
                                                 Qor_NewGenerationProducerModels::Varn2AShipping);
}
