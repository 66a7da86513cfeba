/*
 * Holds the library's settings for the whole process. Getters and setters go through two small
 * templates that take a pointer to the field and lock one shared mutex, so each access is atomic
 * by itself, but two successive calls may see a change in between.
 */
#include "Tarnwick/TarnwickSettings.h"

#include <mutex>

namespace Tarnwick {
namespace {

// The initializers are the defaults, and reset relies on them: a field added here with an
// initializer is reset without further code.
struct Values {
    std::string defaultCipherKey = "QW!Ek4$'%r^Z";
    std::vector<std::string> libraryKeys = {"Quillberry-Tasmoke", "NilMarshOak"};
    // In seconds, unlike the catalogue timeout below: 30 here against 10000 milliseconds, which is
    // 10 seconds.
    long urlTimeoutSeconds = 30;
    std::size_t urlSizeLimit = 64u * 1024u * 1024u;
    std::string caFile;
    std::string urlLibrairies;
    std::string catalogueHost;
    long catalogueTimeoutMilliseconds = 10000;
    std::size_t catalogueSizeLimit = 16u * 1024u * 1024u;
};

struct Store {
    std::mutex mutex;
    Values values;
};

Store& store() {
    // Not destroyed at exit, so settings stay readable from threads or destructors that run late.
    static auto* s = new Store();
    return *s;
}

// Returns a copy made while the lock is held; a reference would let the caller read the field
// unlocked.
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
std::string TarnwickSettings::caFile() { return get(&Values::caFile); }
void TarnwickSettings::setCaFile(const std::string& path) { set(&Values::caFile, path); }
// An explicit URL wins; otherwise one is built from the catalogue host, and with neither the
// result is empty.
std::string TarnwickSettings::URL_LIBRAIRIES() {
    // Locked once for both fields, so they belong to the same state. Calling get from here would
    // lock the same mutex twice and deadlock.
    std::lock_guard<std::mutex> lock(store().mutex);
    const Values& values = store().values;
    if (!values.urlLibrairies.empty() || values.catalogueHost.empty()) return values.urlLibrairies;
    return "https://" + values.catalogueHost + "/?action=LibraryFYX_getLibraries";
}
void TarnwickSettings::setURL_LIBRAIRIES(const std::string& url) {
    set(&Values::urlLibrairies, url);
}
std::string TarnwickSettings::catalogueHost() { return get(&Values::catalogueHost); }
void TarnwickSettings::setCatalogueHost(const std::string& host) {
    set(&Values::catalogueHost, host);
}
long TarnwickSettings::catalogueTimeoutMilliseconds() {
    return get(&Values::catalogueTimeoutMilliseconds);
}
void TarnwickSettings::setCatalogueTimeoutMilliseconds(long milliseconds) {
    set(&Values::catalogueTimeoutMilliseconds, milliseconds);
}
std::size_t TarnwickSettings::catalogueSizeLimit() { return get(&Values::catalogueSizeLimit); }
void TarnwickSettings::setCatalogueSizeLimit(std::size_t bytes) {
    set(&Values::catalogueSizeLimit, bytes);
}

void TarnwickSettings::reset() {
    // All fields change under one lock, so no reader finds a mix within a single call.
    std::lock_guard<std::mutex> lock(store().mutex);
    store().values = Values{};
}

}  // namespace Tarnwick
