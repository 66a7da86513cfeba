/*
 * Builds the announcer with a non-throwing new and hands the library to its intercom.
 */
#include "InterCom/Qor_InterComAnnouncer.h"

#include <new>

Qor_InterComAnnouncer::Qor_InterComAnnouncer(Qor_Qorstack& library) : _interCom(library) {}

Qor_InstanceAnnouncer* Qor_InterComAnnouncer::create(Qor_Qorstack& library) {
    return new (std::nothrow) Qor_InterComAnnouncer(library);
}
