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

// The library object tells the software's name once set; the agent carries it after a space.
// Filled as the library loads, since every reader of the agent links this source.
[[maybe_unused]] const bool softwareNameHookFilled = [] {
    Qor_Qorstack::setSoftwareNameHook([](const std::string& name) {
        Qor_WString suffix;
        suffix.fromUtf8String(name);
        Qor_WString userAgent = Qor_DefaultUserAgent::get();
        userAgent.append(L" ");
        userAgent.append(suffix);
        Qor_DefaultUserAgent::set(userAgent);
    });
    return true;
}();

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
