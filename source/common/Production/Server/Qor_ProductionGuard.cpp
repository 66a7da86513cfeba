#include "Production/Server/Qor_ProductionGuard.h"

#include "ObjectModel/Qor_ProductionSoftwareProfile.h"
#include "ObjectModel/Qor_Qorstack.h"

bool Qor_ProductionGuard::isProductionProcess() {
    const Qor_Qorstack* library = Qor_Qorstack::pInstance();
    // The profile is set once for the library object's life, so one look is enough.
    return library &&
           dynamic_cast<const Qor_ProductionSoftwareProfile*>(library->getSoftwareProfile());
}

bool Qor_ProductionGuard::check() {
    if (isProductionProcess()) return true;
    QOR_SET_ERROR(Qor_Error_OperationNotPermitted,
                  "Production needs a production tool's software profile");
    return false;
}
