#include "Production/PostSteps/Qor_ProductionStepPostWriteShow.h"

#include <memory>

#include "Production/PostSteps/Qor_ProducerDemoShow.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"

Qor_ProductionStepPostWriteShow::Qor_ProductionStepPostWriteShow()
    : Qor_ProductionStepCommon(L"Post Production write show",
                               Producer::ProductionStepType_PostProduction, false, false) {}

bool Qor_ProductionStepPostWriteShow::performStep(Qor_Device* device, Producer* producer) {
    auto* nsa = interfaceOf<Qor_NsaInterface>(device, Qor_InterfaceType_Nsa);
    if (!nsa) return fail(Qor_Error_UnknownError, "Can't get NSA interface");
    const int32_t id = producer->getPostProductionActionDemoShowId();
    if (id == 0) return nsa->eraseShow() || failWithLastError("Can't erase show");
    const Qor_FetchedDemoShow fetched = Qor_FetchDemoShow(id);
    auto* show = dynamic_cast<Qor_NsaShow*>(fetched.get());
    if (!show) return fail(Qor_Error_Qor_CommunicationError, "Can't get Show from Quintrel");
    if (show->getAuthorizedReIndex_xmlSource()) {
        std::unique_ptr<Qor_SceneIndex> index(nsa->createSceneIndex());
        if (index) show->reIndexScenes(index.get());
    }
    producer->emitProducerProgress(producer, 1, 1, show->getName(), false);
    return nsa->writeShow(*show, "Show1", true) || failWithLastError("Can't write show");
}
