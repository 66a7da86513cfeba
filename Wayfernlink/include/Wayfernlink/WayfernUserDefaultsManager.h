#pragma once

#include <string>
#include <vector>

namespace Wayfernlink {

// The signed-in account's saved values (defaults.json in the config folder) and
// its two tokens (the keychain). Failures read as the empty text, writes that
// fail are dropped; keepTokens tells of its own, notKeptReason of the saved values.
class WayfernUserDefaultsManager {
public:
    virtual ~WayfernUserDefaultsManager() = default;

    const std::string userDefaultAPIFirstName = "userDefaultAPIFirstName";
    const std::string userDefaultAPILastName = "userDefaultAPILastName";
    const std::string userDefaultAPIAccessToken = "userDefaultAPIAccessToken";
    const std::string userDefaultAPIRefreshToken = "userDefaultAPIRefreshToken";
    const std::string userDefaultAPIUserId = "userDefaultAPIUserId";
    const std::string userDefaultAPIMail = "userDefaultAPIMail";

    virtual void setUserId(const std::string& userId);
    virtual void setMail(const std::string& mail);
    virtual std::string getMail();
    virtual void setFirstName(const std::string& name);
    virtual std::string getFirstName();
    virtual void setLastName(const std::string& name);
    virtual std::string getLastName();
    virtual void setRefreshToken(const std::string& refreshToken);
    virtual std::string getRefreshToken();
    // Stored, and returned, only while a refresh token is stored.
    virtual void setAccessToken(const std::string& accessToken);
    virtual std::string getAccessToken();
    // A sign-in's two tokens, as the setters store them; false, with the keychain's reason
    // in plain words, when they could not be kept.
    virtual bool keepTokens(const std::string& refreshToken, const std::string& accessToken,
                            std::string* reason);

    virtual std::vector<std::string> getSerialNumbers();
    virtual void setSerialNumberAsked(const std::string& serialNumber);

    // Why the saved values are not kept (the defaults file is a link, another user's, or cannot
    // be read, and is never written over, or its last write failed), in plain words; empty
    // when they are.
    static std::string notKeptReason();
    // The raw text under a key, for hosts; none when absent or not a text.
    static bool hasText(const std::string& key, std::string* value = nullptr);
};

}  // namespace Wayfernlink
