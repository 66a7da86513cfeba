#pragma once

#include <memory>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Procedure/Qor_ProductionInterfaceOf.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Qor_Show.h"

// A show owns its scenes only through deleteAndCleanContents.
struct Qor_ShowRelease {
    void operator()(Qor_Show* show) const {
        show->deleteAndCleanContents();
        delete show;
    }
};
using Qor_FetchedDemoShow = std::unique_ptr<Qor_Show, Qor_ShowRelease>;

// The production server's demo show of that id, null with the reason as the last error.
inline Qor_FetchedDemoShow Qor_FetchDemoShow(int32_t demoShowId) {
    return Qor_FetchedDemoShow(Qor_OrbDeviceProducer::getDemoShowFromQuintrel(demoShowId));
}

// The demo show of that id from the production server written through the device's show
// interface, or the device's show erased for id 0. Both show generations: the interface and
// the kind of show it takes (another kind, or none fetched: 34).
template <typename Interface, typename Show>
bool Qor_ProducerWriteDemoShow(Qor_OrbDeviceProducer& producer, Qor_Device* device,
                               Qor_InterfaceType type, int32_t demoShowId) {
    if (!device) return false;
    auto* standAlone = Qor_ProductionInterfaceOf<Interface>(device, type);
    if (!standAlone) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "The device has no show interface");
        return false;
    }
    if (demoShowId == 0) return standAlone->eraseShow();
    const Qor_FetchedDemoShow fetched = Qor_FetchDemoShow(demoShowId);
    auto* show = dynamic_cast<Show*>(fetched.get());
    if (!show) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      fetched ? "The demo show is not of the device's kind"
                              : "The demo show could not be fetched");
        return false;
    }
    if (show->getAuthorizedReIndex_xmlSource()) {
        std::unique_ptr<Qor_SceneIndex> index(standAlone->createSceneIndex());
        if (index) show->reIndexScenes(index.get());
    }
    producer.emitProducerProgress(&producer, 1, 1, show->getName(), false);
    return standAlone->writeShow(
        *show, Qor_DmxComputedStandAloneInterface::DefaultProjectDirectory(), true);
}
