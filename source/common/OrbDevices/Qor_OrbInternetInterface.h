#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_InternetInterface.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

class Qor_OrbDevice;
class Qor_OrbSettingsInterface;
class Qor_SettingItem;

// The settings-backed internet interface of Orb devices: the "Internet & Remote" and "Lan
// Usage" items (uids 17 to 24) over the model's record, the passwords, ports, UPnP switch
// and the cloud-association check. The two passwords are secrets: they are read only
// through getInternetPassword and never logged.
class Qor_OrbInternetInterface : public virtual Qor_InternetInterface, public virtual Qor_Object {
public:
    enum Uid : uint32_t {
        SUID_InternetEnabled = 17,
        SUID_LanUsageEnabled = 18,
        SUID_SoftwarePassword = 19,
        SUID_InternetPort = 20,
        SUID_RemotePassword = 21,
        SUID_PublicTcpPort = 22,
        SUID_PublicUdpPort = 23,
        SUID_UpnpIgdEnabled = 24
    };
    static constexpr uint32_t PasswordFieldLength = 32;

    struct Fields {
        uint32_t flags;
        uint32_t lan;
        uint32_t softwarePasswordLength;
        uint32_t softwarePassword;
        uint32_t remotePasswordLength;
        uint32_t remotePassword;
        uint32_t devicePort;
        uint32_t publicTcpPort;
        uint32_t publicUdpPort;
    };
    static const Fields Fields_Drune5A;
    static const Fields Fields_Drune3A;
    static const Fields Fields_Parvo11_100;
    static const Fields Fields_Varn1A;
    static const Fields Fields_Parvo10A;
    static const Fields Fields_Varn2A;

    explicit Qor_OrbInternetInterface(Qor_OrbDevice* device);
    ~Qor_OrbInternetInterface() override;

    // Where the model's record keeps the fields above (null: its record holds none). Every
    // model must say, since the announcer blanks these passwords before a record leaves.
    virtual const Fields* getInternetRecordFields() const = 0;
    // Clears both passwords and their lengths in a record (the bytes it holds of them),
    // so that the record can leave the program without them.
    static void blankPasswords(std::vector<uint8_t>& record, const Fields& fields);

    void addInternetSettings(bool lanUsage, bool internetEnabled, bool port, bool softwarePassword,
                             bool remotePassword);
    void addUpnpSettings();

    template <typename Conf>
    void getInternetSettingValue(const Conf& record, const Fields& fields, uint32_t uid,
                                 Qor_Variant& out) {
        pGet(reinterpret_cast<const uint8_t*>(&record), sizeof(Conf), fields, uid, out);
    }
    template <typename Conf>
    void setInternetSettingValue(Conf& record, const Fields& fields, uint32_t uid,
                                 const Qor_Variant& value) {
        pSet(reinterpret_cast<uint8_t*>(&record), sizeof(Conf), fields, uid, value);
    }
    void onUpnpEnabledChanged(bool enabled);

    // "software" or "remote"; false with error 24 for another user or a missing item.
    bool setInternetPassword(const std::string& account, const Qor_WString& password) override;
    bool getInternetPassword(const std::string& account, Qor_WString& password) override;
    bool enableInternet(bool enable) override;
    uint16_t getDeviceInternetPort() override;
    bool setDeviceInternetPort(uint16_t port) override;
    bool isUpnpIgdEnabled() override;
    bool enableUpnpIgd(bool enable) override;
    uint16_t getPublicTcpPort() override;
    bool setPublicTcpPort(uint16_t port) override;
    uint16_t getPublicUdpPort() override;
    bool setPublicUdpPort(uint16_t port) override;
    Qor_HostAddress getPublicIpAddress() override;
    bool cloudAssociationPrerequisteCheck() override;
    bool cloudAssociationRequest(const Qor_WString& account, uint16_t pinCode, bool flag) override;

    // The bytes the cloud signs: challenge, serial (LE), hardware UID words (LE), the account
    // name in UTF-8 (as the request carries it) and the PIN (LE).
    static void buildCloudAssociationDigest(const uint8_t challenge[32], uint32_t serial,
                                            const uint32_t hardwareUid[4],
                                            const Qor_WString& account, uint16_t pinCode,
                                            uint8_t digest[32]);
    // UTF-8 of the text cut to at most `limit` bytes, never inside a character.
    static std::string utf8Prefix(const Qor_WString& text, size_t limit);

protected:
    void pGet(const uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
              Qor_Variant& out);
    void pSet(uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
              const Qor_Variant& value);
    Qor_OrbSettingsInterface* pSettings() const;
    Qor_SettingItem* pItem(uint32_t uid, const char* missingText);
    bool pWrite(uint32_t uid, const Qor_Variant& value, const char* missingText);

    Qor_OrbDevice* _device;
    Qor_SettingItem* _publicTcpPortItem = nullptr;
    Qor_SettingItem* _publicUdpPortItem = nullptr;
    bool _upnpStatePending = true;
};
