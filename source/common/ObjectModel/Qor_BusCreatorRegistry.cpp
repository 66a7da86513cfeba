#include "ObjectModel/Qor_BusCreatorRegistry.h"

#include <map>

#include "Runtime/Qor_MutexLocker.h"

namespace {

struct Registry {
    Qor_Mutex mutex{Qor_Mutex::Recursive};
    std::map<Qor_BusType, Qor_BusCreatorRegistry::Creator> creators;
};

// Never destroyed: buses may still be enabled while statics go away at exit.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

}  // namespace

void Qor_BusCreatorRegistry::registerCreator(Qor_BusType busType, Creator creator) {
    Qor_MutexLocker locker(registry().mutex);
    if (creator)
        registry().creators[busType] = creator;
    else
        registry().creators.erase(busType);
}

Qor_BusCreatorRegistry::Creator Qor_BusCreatorRegistry::getCreator(Qor_BusType busType) {
    Qor_MutexLocker locker(registry().mutex);
    auto found = registry().creators.find(busType);
    return found == registry().creators.end() ? nullptr : found->second;
}

Qor_Bus* Qor_BusCreatorRegistry::create(Qor_BusType busType) {
    // Called without the registry's lock: a creator may take locks of its own.
    Creator creator = getCreator(busType);
    return creator ? creator() : nullptr;
}
