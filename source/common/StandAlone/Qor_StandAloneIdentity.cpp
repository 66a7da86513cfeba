/*
 * Keeps two process-wide strings behind one shared mutex, which each getter and setter takes for
 * its whole body.
 */
#include "Qor_StandAloneIdentity.h"

#include <mutex>

namespace {
// Function-local statics are built on first use, so calls made from other static initialisers work
// too. Hold this mutex while using a reference from the two string helpers.
std::mutex& identityMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& softwareName() {
    static std::string name;
    return name;
}
std::string& versionName() {
    static std::string name = "0.0.0-0-GIT:unknown-(unknown)";
    return name;
}
}  // namespace

void Qor_StandAloneIdentity::setSoftwareName(const std::string& name) {
    std::lock_guard<std::mutex> lock(identityMutex());
    softwareName() = name;
}

std::string Qor_StandAloneIdentity::getSoftwareName() {
    std::lock_guard<std::mutex> lock(identityMutex());
    // The returned copy is made before the guard unlocks, so callers never hold a reference to the
    // shared string.
    return softwareName();
}

void Qor_StandAloneIdentity::setVersionName(const std::string& version) {
    std::lock_guard<std::mutex> lock(identityMutex());
    versionName() = version;
}

std::string Qor_StandAloneIdentity::getVersionName() {
    std::lock_guard<std::mutex> lock(identityMutex());
    return versionName();
}
