#include "Http/Qor_DefaultUserAgent.h"

#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

struct Holder {
    Qor_Mutex mutex{Qor_Mutex::Recursive};
    bool set = false;
    std::wstring userAgent;
};

// Never destroyed: HTTP callers may still ask while statics go away at exit.
Holder& holder() {
    static Holder* const instance = new Holder;
    return *instance;
}

}  // namespace

Qor_WString Qor_DefaultUserAgent::get() {
    Qor_MutexLocker locker(holder().mutex);
    if (!holder().set) {
        Qor_WString initial;
        initial.fromString("Qor/" + Qor_Qorstack::getVersionName());
        holder().userAgent = initial;
        holder().set = true;
    }
    return Qor_WString(holder().userAgent);
}

void Qor_DefaultUserAgent::set(const Qor_WString& userAgent) {
    Qor_MutexLocker locker(holder().mutex);
    holder().userAgent = userAgent;
    holder().set = true;
}
