// The demo show into a computed stand-alone device.
#include <memory>

#include "Production/Qor_OrbDeviceProducer.h"
#include "Production/Qor_ProductionGuard.h"
#include "Production/Qor_ProductionInterfaceOf.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"

bool Qor_OrbDeviceProducer::postProductionWriteShow(Qor_Device* device, int32_t demoShowId) {
    if (!device || !Qor_ProductionGuard::check()) return false;
    auto* csa = Qor_ProductionInterfaceOf<Qor_DmxComputedStandAloneInterface>(
        device, Qor_InterfaceType_DmxComputedStandAlone);
    if (!csa) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    if (demoShowId == 0) return csa->eraseShow();
    // A show owns its scenes only through deleteAndCleanContents.
    auto release = [](Qor_Show* show) {
        show->deleteAndCleanContents();
        delete show;
    };
    std::unique_ptr<Qor_Show, decltype(release)> fetched(getDemoShowFromQuintrel(demoShowId),
                                                         release);
    auto* show = dynamic_cast<Qor_CsaShow*>(fetched.get());
    if (!show) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "No computed demo show");
        return false;
    }
    if (show->getAuthorizedReIndex_xmlSource()) {
        std::unique_ptr<Qor_SceneIndex> index(csa->createSceneIndex());
        if (index) show->reIndexScenes(index.get());
    }
    emitProducerProgress(this, 1, 1, show->getName(), false);
    return csa->writeShow(*show, "Show1", true);
}
