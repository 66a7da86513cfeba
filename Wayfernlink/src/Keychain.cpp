#include "Wayfernlink/Keychain.h"

#include <cstdio>

#include "ConfigFiles.h"
#include "Wayfernlink/Answers.h"

namespace Wayfernlink {
namespace {

const char* kFile = "keychain.json";

// The item store: copy-matching, add and update of generic-password items, with
// the platform's status codes.
struct Store {
    nlohmann::json items = nlohmann::json::array();

    std::int32_t load() {
        nlohmann::json file;
        switch (ConfigFiles::read(kFile, &file, true)) {
            case ConfigFiles::Read::Missing:
                return kKeychainSuccess;
            case ConfigFiles::Read::Refused:
                return kKeychainRefused;
            case ConfigFiles::Read::Unreadable:
            case ConfigFiles::Read::Malformed:
                return kKeychainDecode;
            case ConfigFiles::Read::Ok:
                break;
        }
        auto list = file.find("items");
        if (list == file.end() || !list->is_array()) return kKeychainDecode;
        items = *list;
        return kKeychainSuccess;
    }
    std::int32_t save() const {
        return ConfigFiles::write(kFile, nlohmann::json{{"items", items}}, 0600) ? kKeychainSuccess
                                                                                 : kKeychainIO;
    }
    static bool matches(const nlohmann::json& item, const std::string& service,
                        const std::string* account, const std::optional<std::string>& group) {
        if (!item.is_object() || item.value("service", nlohmann::json()) != service) return false;
        if (account && item.value("account", nlohmann::json()) != *account) return false;
        if (group && item.value("accessGroup", nlohmann::json()) != *group) return false;
        return true;
    }
};

}  // namespace

std::string describe(const KeychainError& error) {
    const std::string file = "the keychain file " + ConfigFiles::path(kFile);
    if (error.kind == KeychainError::unexpectedPasswordData)
        return "a token in " + file + " is damaged, and is not written over";
    if (error.kind == KeychainError::unexpectedItemData || error.status == kKeychainDecode)
        return file + " is damaged, and is not written over";
    if (error.status == kKeychainRefused)
        return file + " may be read by other users, is not yours or is a link, so it is not used";
    if (error.status == kKeychainIO)
        return file + " could not be written (its folder may be read-only, or the disk full)";
    return "the keychain answered with status " + std::to_string(error.status);
}

KeychainPasswordItem::KeychainPasswordItem(std::string service, std::string account,
                                           std::optional<std::string> accessGroup)
    : service(std::move(service)),
      account(std::move(account)),
      accessGroup(std::move(accessGroup)) {}

std::string KeychainPasswordItem::readPassword() const {
    Store store;
    std::int32_t status = store.load();
    const nlohmann::json* found = nullptr;
    if (status == kKeychainSuccess) {
        for (const auto& item : store.items)
            if (Store::matches(item, service, &account, accessGroup)) {
                found = &item;
                break;
            }
        if (!found) status = kKeychainItemNotFound;
    }
    std::printf("Keychain status %d\n", static_cast<int>(status));
    std::fflush(stdout);
    if (status == kKeychainItemNotFound) throw KeychainError{KeychainError::noPassword, status};
    if (status != kKeychainSuccess) throw KeychainError{KeychainError::unhandledError, status};
    auto data = found->find("data");
    if (data == found->end() || !data->is_string())
        throw KeychainError{KeychainError::unexpectedPasswordData, 0};
    auto bytes = fromBase64(data->get<std::string>());
    if (!bytes || !textInCharset(*bytes, "utf-8"))
        throw KeychainError{KeychainError::unexpectedPasswordData, 0};
    return *bytes;
}

void KeychainPasswordItem::savePassword(const std::string& password) const {
    std::lock_guard lock(ConfigFiles::changes());
    bool exists = true;
    try {
        readPassword();
    } catch (const KeychainError& error) {
        if (error.kind != KeychainError::noPassword)
            throw;  // an unreadable item is never overwritten
        exists = false;
    }
    Store store;
    std::int32_t status = store.load();
    if (status != kKeychainSuccess) throw KeychainError{KeychainError::unhandledError, status};
    std::string data = base64(password);
    if (exists) {
        for (auto& item : store.items)
            if (Store::matches(item, service, &account, accessGroup)) item["data"] = data;
    } else {
        nlohmann::json item{{"service", service}, {"account", account}, {"data", data}};
        if (accessGroup) item["accessGroup"] = *accessGroup;
        store.items.push_back(item);
    }
    status = store.save();
    if (status != kKeychainSuccess) throw KeychainError{KeychainError::unhandledError, status};
}

std::vector<KeychainPasswordItem> KeychainPasswordItem::passwordItems(
    const std::string& service, const std::optional<std::string>& accessGroup) {
    Store store;
    std::int32_t status = store.load();
    if (status != kKeychainSuccess) throw KeychainError{KeychainError::unhandledError, status};
    std::vector<KeychainPasswordItem> result;
    for (const auto& item : store.items) {
        if (!Store::matches(item, service, nullptr, accessGroup)) continue;
        auto account = item.find("account");
        if (account == item.end() || !account->is_string())
            throw KeychainError{KeychainError::unexpectedItemData, 0};
        result.emplace_back(service, account->get<std::string>(), accessGroup);
    }
    return result;
}

}  // namespace Wayfernlink
