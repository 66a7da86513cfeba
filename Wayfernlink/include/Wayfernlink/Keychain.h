#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Wayfernlink {

// Where the tokens live: generic-password items of keychain.json in the
// config folder (0700), a file only its owner may read (0600).
struct KeychainConfiguration {
    static inline const std::string serviceName = "Verbane";
    static inline const std::string accessGroup = "";  // no shared group on this platform
};

// The platform's status codes, as callers compare them.
inline constexpr std::int32_t kKeychainSuccess = 0;
inline constexpr std::int32_t kKeychainItemNotFound = -25300;
inline constexpr std::int32_t kKeychainRefused = -25293;  // the file is readable by others
inline constexpr std::int32_t kKeychainDecode = -26275;   // the file is not a keychain
inline constexpr std::int32_t kKeychainIO = -36;          // cannot be written

struct KeychainError {
    enum Kind { noPassword, unexpectedPasswordData, unexpectedItemData, unhandledError };
    Kind kind;
    std::int32_t status = 0;
};

// Why a keychain call failed, in plain words for the user; never holds an item's data.
std::string describe(const KeychainError& error);

struct KeychainPasswordItem {
    std::string service;
    std::string account;
    std::optional<std::string> accessGroup;

    KeychainPasswordItem(std::string service, std::string account,
                         std::optional<std::string> accessGroup = std::nullopt);

    // Both throw KeychainError.
    std::string readPassword() const;
    void savePassword(const std::string& password) const;
    static std::vector<KeychainPasswordItem> passwordItems(
        const std::string& service, const std::optional<std::string>& accessGroup = std::nullopt);
};

}  // namespace Wayfernlink
