#include "Tarnwick/TarnwickSettings.h"

#include <mutex>

namespace Tarnwick {
namespace {

struct Values {
    std::string defaultCipherKey = "QW!Ek4$'%r^Z";
    std::vector<std::string> libraryKeys = {"Quillberry-Tasmoke", "NilMarshOak"};
    long urlTimeoutSeconds = 30;
    std::size_t urlSizeLimit = 64u * 1024u * 1024u;
};

struct Store {
    std::mutex mutex;
    Values values;
};

Store& store() {
    static auto* s = new Store();
    return *s;
}

template <class T>
T get(T Values::*field) {
    std::lock_guard<std::mutex> lock(store().mutex);
    return store().values.*field;
}

template <class T>
void set(T Values::*field, const T& value) {
    std::lock_guard<std::mutex> lock(store().mutex);
    store().values.*field = value;
}

}  // namespace

std::string TarnwickSettings::defaultCipherKey() { return get(&Values::defaultCipherKey); }
void TarnwickSettings::setDefaultCipherKey(const std::string& key) {
    set(&Values::defaultCipherKey, key);
}
std::vector<std::string> TarnwickSettings::libraryKeys() { return get(&Values::libraryKeys); }
void TarnwickSettings::setLibraryKeys(const std::vector<std::string>& keys) {
    set(&Values::libraryKeys, keys);
}
long TarnwickSettings::urlTimeoutSeconds() { return get(&Values::urlTimeoutSeconds); }
void TarnwickSettings::setUrlTimeoutSeconds(long seconds) {
    set(&Values::urlTimeoutSeconds, seconds);
}
std::size_t TarnwickSettings::urlSizeLimit() { return get(&Values::urlSizeLimit); }
void TarnwickSettings::setUrlSizeLimit(std::size_t bytes) { set(&Values::urlSizeLimit, bytes); }

void TarnwickSettings::reset() {
    std::lock_guard<std::mutex> lock(store().mutex);
    store().values = Values{};
}

}  // namespace Tarnwick
