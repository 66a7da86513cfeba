#include "Wayfernlink/WayfernUserDefaultsManager.h"

#include <algorithm>
#include <optional>

#include "ConfigFiles.h"
#include "Wayfernlink/Keychain.h"

namespace Wayfernlink {
namespace {

const char* kDefaults = "defaults.json";
const char* kSerialNumbers = "userDefaultSerialNumbers";
const char* kRefreshAccount = "TSrefreshToken";
const char* kAccessAccount = "TS";

// A defaults file that cannot be read is treated as empty, but is never written over.
bool loadDefaults(nlohmann::json* defaults) {
    *defaults = nlohmann::json::object();
    auto read = ConfigFiles::read(kDefaults, defaults, false);
    return read == ConfigFiles::Read::Ok || read == ConfigFiles::Read::Missing;
}

// Whether the last write of the defaults failed (a full disk, a folder that cannot be made):
// the values it carried are not kept, which the screens tell as for a file they cannot read.
bool g_lastWriteFailed = false;

void store(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(ConfigFiles::changes());
    nlohmann::json defaults;
    if (!loadDefaults(&defaults)) return;
    defaults[key] = std::move(value);
    g_lastWriteFailed = !ConfigFiles::write(kDefaults, defaults, 0600);
}

std::string textOrEmpty(const std::string& key) {
    std::string value;
    if (WayfernUserDefaultsManager::hasText(key, &value)) return value;
    store(key, "");
    return {};
}

KeychainPasswordItem item(const char* account) {
    return KeychainPasswordItem(KeychainConfiguration::serviceName, account,
                                KeychainConfiguration::accessGroup);
}

std::string readToken(const char* account) {
    try {
        return item(account).readPassword();
    } catch (const KeychainError&) {
        return {};
    }
}

// The keychain's refusal when the token was not stored, none when it was.
std::optional<KeychainError> saveToken(const char* account, const std::string& token) {
    try {
        item(account).savePassword(token);
    } catch (const KeychainError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace

std::string WayfernUserDefaultsManager::notKeptReason() {
    nlohmann::json defaults;
    const std::string file = "the settings file " + ConfigFiles::path(kDefaults);
    std::lock_guard lock(ConfigFiles::changes());
    switch (ConfigFiles::read(kDefaults, &defaults, false)) {
        case ConfigFiles::Read::Ok:
        case ConfigFiles::Read::Missing:
            if (!g_lastWriteFailed) return {};
            return file + " could not be written (its folder may be read-only, or the disk full)";
        case ConfigFiles::Read::Refused:
            return file + " is not yours or is a link, so it is not used";
        case ConfigFiles::Read::Unreadable:
        case ConfigFiles::Read::Malformed:
            break;
    }
    return file + " cannot be read, and is not written over";
}

bool WayfernUserDefaultsManager::hasText(const std::string& key, std::string* value) {
    nlohmann::json defaults;
    loadDefaults(&defaults);
    auto it = defaults.find(key);
    if (it == defaults.end() || !it->is_string()) return false;
    if (value) *value = it->get<std::string>();
    return true;
}

void WayfernUserDefaultsManager::setUserId(const std::string& userId) {
    store(userDefaultAPIUserId, userId);
}
void WayfernUserDefaultsManager::setMail(const std::string& mail) {
    store(userDefaultAPIMail, mail);
}
std::string WayfernUserDefaultsManager::getMail() { return textOrEmpty(userDefaultAPIMail); }
void WayfernUserDefaultsManager::setFirstName(const std::string& name) {
    store(userDefaultAPIFirstName, name);
}
std::string WayfernUserDefaultsManager::getFirstName() {
    return textOrEmpty(userDefaultAPIFirstName);
}
void WayfernUserDefaultsManager::setLastName(const std::string& name) {
    store(userDefaultAPILastName, name);
}
std::string WayfernUserDefaultsManager::getLastName() {
    return textOrEmpty(userDefaultAPILastName);
}

void WayfernUserDefaultsManager::setRefreshToken(const std::string& refreshToken) {
    saveToken(kRefreshAccount, refreshToken);
}
std::string WayfernUserDefaultsManager::getRefreshToken() { return readToken(kRefreshAccount); }

void WayfernUserDefaultsManager::setAccessToken(const std::string& accessToken) {
    if (readToken(kRefreshAccount).empty()) return;
    saveToken(kAccessAccount, accessToken);
}

bool WayfernUserDefaultsManager::keepTokens(const std::string& refreshToken,
                                            const std::string& accessToken, std::string* reason) {
    auto failed = saveToken(kRefreshAccount, refreshToken);
    if (!failed && !readToken(kRefreshAccount).empty())
        failed = saveToken(kAccessAccount, accessToken);
    if (failed && reason) *reason = describe(*failed);
    return !failed;
}

std::string WayfernUserDefaultsManager::getAccessToken() {
    if (readToken(kRefreshAccount).empty()) return {};
    return readToken(kAccessAccount);
}

std::vector<std::string> WayfernUserDefaultsManager::getSerialNumbers() {
    nlohmann::json defaults;
    loadDefaults(&defaults);
    auto it = defaults.find(kSerialNumbers);
    if (it == defaults.end() || !it->is_array()) return {};
    std::vector<std::string> list;
    for (const auto& entry : *it) {
        if (!entry.is_string()) return {};
        list.push_back(entry.get<std::string>());
    }
    return list;
}

void WayfernUserDefaultsManager::setSerialNumberAsked(const std::string& serialNumber) {
    std::lock_guard lock(ConfigFiles::changes());
    auto list = getSerialNumbers();
    if (std::find(list.begin(), list.end(), serialNumber) != list.end()) return;
    list.push_back(serialNumber);
    store(kSerialNumbers, list);
}

}  // namespace Wayfernlink
