#include "OrbDevices/Qor_OrbInternetInterface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_Sha256.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {

bool fits(size_t size, uint32_t offset, size_t length) {
    return static_cast<uint64_t>(offset) + length <= size;
}

bool fail(Qor_ErrorCode code, const std::string& message = std::string()) {
    QOR_SET_ERROR(code, message);
    return false;
}

uint16_t readU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void writeU16(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void setBit(uint8_t& byte, uint8_t bit, bool on) {
    byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

Qor_Variant passwordVariant(const uint8_t* bytes, size_t length) {
    Qor_WString text;
    text.fromUtf8String(std::string(reinterpret_cast<const char*>(bytes), length));
    return Qor_Variant(text);
}

}  // namespace

//                                                            flag lan  swL  sw   rmL  rm  port tcp
//                                                            udp
const Qor_OrbInternetInterface::Fields Qor_OrbInternetInterface::Fields_Drune5A = {
    133, 134, 135, 137, 136, 169, 201, 203, 205};
const Qor_OrbInternetInterface::Fields Qor_OrbInternetInterface::Fields_Drune3A = {
    133, 135, 134, 140, 98, 172, 94, 96, 100};
const Qor_OrbInternetInterface::Fields Qor_OrbInternetInterface::Fields_Parvo11_100 = {
    173, 175, 174, 176, 138, 208, 134, 136, 140};
const Qor_OrbInternetInterface::Fields Qor_OrbInternetInterface::Fields_Varn1A = {
    157, 159, 158, 164, 122, 196, 118, 120, 124};
const Qor_OrbInternetInterface::Fields Qor_OrbInternetInterface::Fields_Parvo10A = {
    127, 128, 129, 131, 130, 163, 195, 197, 89};
const Qor_OrbInternetInterface::Fields Qor_OrbInternetInterface::Fields_Varn2A = {
    133, 135, 134, 136, 98, 168, 94, 96, 100};

Qor_OrbInternetInterface::Qor_OrbInternetInterface(Qor_OrbDevice* device)
    : Qor_Object("Qor_OrbInternetInterface"), _device(device) {}

Qor_OrbInternetInterface::~Qor_OrbInternetInterface() = default;

Qor_OrbSettingsInterface* Qor_OrbInternetInterface::pSettings() const {
    return _device ? _device->getInterface<15>() : nullptr;
}

void Qor_OrbInternetInterface::addInternetSettings(bool lanUsage, bool internetEnabled, bool port,
                                                   bool softwarePassword, bool remotePassword) {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return;
    auto* changer = dynamic_cast<Qor_SettingItemChanger*>(_device);
    const std::string internet = "Internet & Remote";
    const std::string none;
    if (lanUsage)
        settings->addSettingItem(new Qor_SettingItem(SUID_LanUsageEnabled, changer, "Lan Usage",
                                                     "Enabled", none, Qor_Variant::VT_BOOL));
    if (internetEnabled)
        settings->addSettingItem(new Qor_SettingItem(SUID_InternetEnabled, changer, internet,
                                                     "Enabled", none, Qor_Variant::VT_BOOL));
    if (port)
        settings->addSettingItem(new Qor_SettingItem(SUID_InternetPort, changer, internet, "Port",
                                                     none, Qor_Variant::VT_UINT32, Qor_Variant(0),
                                                     Qor_Variant(65535)));
    if (softwarePassword)
        settings->addSettingItem(new Qor_SettingItem(SUID_SoftwarePassword, changer, internet,
                                                     "Software Password", none,
                                                     Qor_Variant::VT_Qor_WString));
    if (remotePassword)
        settings->addSettingItem(new Qor_SettingItem(SUID_RemotePassword, changer, internet,
                                                     "Remote Password", none,
                                                     Qor_Variant::VT_Qor_WString));
}

void Qor_OrbInternetInterface::addUpnpSettings() {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return;
    _upnpStatePending = true;
    if (!isUpnpIgdSupported()) return;
    auto* changer = dynamic_cast<Qor_SettingItemChanger*>(_device);
    const std::string internet = "Internet & Remote";
    const std::string none;
    settings->addSettingItem(new Qor_SettingItem(SUID_UpnpIgdEnabled, changer, internet, "UPnP IGD",
                                                 none, Qor_Variant::VT_BOOL));
    _publicTcpPortItem =
        new Qor_SettingItem(SUID_PublicTcpPort, changer, internet, "Public TCP port", none,
                            Qor_Variant::VT_UINT32, Qor_Variant(1), Qor_Variant(65535));
    settings->addSettingItem(_publicTcpPortItem);
    _publicUdpPortItem =
        new Qor_SettingItem(SUID_PublicUdpPort, changer, internet, "Public UDP port", none,
                            Qor_Variant::VT_UINT32, Qor_Variant(1), Qor_Variant(65535));
    settings->addSettingItem(_publicUdpPortItem);
}

void Qor_OrbInternetInterface::blankPasswords(std::vector<uint8_t>& record, const Fields& fields) {
    auto blank = [&record](uint32_t offset, size_t length) {
        if (offset >= record.size()) return;
        const size_t end = std::min(record.size(), static_cast<size_t>(offset) + length);
        std::fill(record.begin() + offset, record.begin() + static_cast<std::ptrdiff_t>(end), 0);
    };
    blank(fields.softwarePasswordLength, 1);
    blank(fields.softwarePassword, PasswordFieldLength);
    blank(fields.remotePasswordLength, 1);
    blank(fields.remotePassword, PasswordFieldLength);
}

std::string Qor_OrbInternetInterface::utf8Prefix(const Qor_WString& text, size_t limit) {
    const std::string utf8 = text.toUtf8String();
    if (utf8.size() <= limit) return utf8;
    size_t cut = limit;
    // Back off to the first byte of the character the cut would split.
    while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return utf8.substr(0, cut);
}

void Qor_OrbInternetInterface::pSet(uint8_t* record, size_t size, const Fields& fields,
                                    uint32_t uid, const Qor_Variant& value) {
    switch (uid) {
        case SUID_InternetEnabled:
            if (fits(size, fields.flags, 1)) setBit(record[fields.flags], 1, value.toBool());
            break;
        case SUID_LanUsageEnabled:
            if (fits(size, fields.lan, 1)) setBit(record[fields.lan], 1, value.toBool());
            break;
        case SUID_SoftwarePassword:
        case SUID_RemotePassword: {
            const bool software = uid == SUID_SoftwarePassword;
            const uint32_t lengthAt =
                software ? fields.softwarePasswordLength : fields.remotePasswordLength;
            const uint32_t bytesAt = software ? fields.softwarePassword : fields.remotePassword;
            if (!fits(size, lengthAt, 1) || !fits(size, bytesAt, PasswordFieldLength)) break;
            const std::string utf8 = utf8Prefix(value.toWString(), PasswordFieldLength);
            record[lengthAt] = static_cast<uint8_t>(utf8.size());
            std::memcpy(record + bytesAt, utf8.data(), utf8.size());
            break;
        }
        case SUID_InternetPort:
        case SUID_PublicTcpPort:
        case SUID_PublicUdpPort: {
            const uint32_t offset = uid == SUID_InternetPort    ? fields.devicePort
                                    : uid == SUID_PublicTcpPort ? fields.publicTcpPort
                                                                : fields.publicUdpPort;
            if (fits(size, offset, 2)) writeU16(record + offset, value.toUint32());
            break;
        }
        case SUID_UpnpIgdEnabled:
            if (!fits(size, fields.flags, 1)) break;
            setBit(record[fields.flags], 2, value.toBool());
            onUpnpEnabledChanged(value.toBool());
            break;
        default:
            break;
    }
}

void Qor_OrbInternetInterface::pGet(const uint8_t* record, size_t size, const Fields& fields,
                                    uint32_t uid, Qor_Variant& out) {
    if (uid < SUID_InternetEnabled || uid > SUID_UpnpIgdEnabled) return;
    const bool flagsOk = fits(size, fields.flags, 1);
    const bool upnpOn = flagsOk && (record[fields.flags] & 2);
    if ((uid == SUID_PublicTcpPort || uid == SUID_PublicUdpPort || uid == SUID_UpnpIgdEnabled) &&
        _upnpStatePending) {
        _upnpStatePending = false;
        onUpnpEnabledChanged(upnpOn);
    }
    switch (uid) {
        case SUID_InternetEnabled:
            if (flagsOk) out = Qor_Variant((record[fields.flags] & 1) != 0);
            break;
        case SUID_UpnpIgdEnabled:
            if (flagsOk) out = Qor_Variant(upnpOn);
            break;
        case SUID_LanUsageEnabled:
            if (fits(size, fields.lan, 1)) out = Qor_Variant((record[fields.lan] & 1) != 0);
            break;
        case SUID_SoftwarePassword:
        case SUID_RemotePassword: {
            const bool software = uid == SUID_SoftwarePassword;
            const uint32_t lengthAt =
                software ? fields.softwarePasswordLength : fields.remotePasswordLength;
            const uint32_t bytesAt = software ? fields.softwarePassword : fields.remotePassword;
            if (!fits(size, lengthAt, 1) || !fits(size, bytesAt, PasswordFieldLength)) break;
            // A length above the field is never written; read no further than the field.
            const size_t length = std::min<size_t>(record[lengthAt], PasswordFieldLength);
            if (software && (record[bytesAt] == 0 || length == 0))
                out = Qor_Variant(Qor_WString());
            else
                out = passwordVariant(record + bytesAt, length);
            break;
        }
        case SUID_InternetPort:
            if (fits(size, fields.devicePort, 2))
                out = Qor_Variant(static_cast<unsigned short>(readU16(record + fields.devicePort)));
            break;
        case SUID_PublicTcpPort:
        case SUID_PublicUdpPort: {
            const bool tcp = uid == SUID_PublicTcpPort;
            const uint32_t offset = tcp ? fields.publicTcpPort : fields.publicUdpPort;
            if (!fits(size, offset, 2)) break;
            uint16_t port = readU16(record + offset);
            UpnpInformations informations;
            // The router's port while UPnP is on; the stored one when it cannot be asked.
            if (upnpOn && getUpnpInformations(informations))
                port = tcp ? informations.publicTcpPort : informations.publicUdpPort;
            out = Qor_Variant(static_cast<unsigned short>(port));
            break;
        }
        default:
            break;
    }
}

void Qor_OrbInternetInterface::onUpnpEnabledChanged(bool enabled) {
    if (!_publicTcpPortItem || !_publicUdpPortItem) return;
    if (enabled) {
        UpnpInformations informations;
        // A failed query keeps the user's ports rather than writing zeros over them.
        if (getUpnpInformations(informations)) {
            _publicTcpPortItem->setValue(Qor_Variant(informations.publicTcpPort), true);
            _publicUdpPortItem->setValue(Qor_Variant(informations.publicUdpPort), true);
        }
    } else {
        const uint16_t tcp = getPublicTcpPort();
        const uint16_t udp = getPublicUdpPort();
        _publicTcpPortItem->setValue(Qor_Variant(tcp), true);
        _publicUdpPortItem->setValue(Qor_Variant(udp), true);
    }
    _publicTcpPortItem->setEnabled(!enabled);
    _publicUdpPortItem->setEnabled(!enabled);
}

bool Qor_OrbInternetInterface::setInternetPassword(const std::string& account,
                                                   const Qor_WString& password) {
    uint32_t uid = 0;
    if (account == "software") uid = SUID_SoftwarePassword;
    if (account == "remote") uid = SUID_RemotePassword;
    Qor_OrbSettingsInterface* settings = pSettings();
    Qor_SettingItem* item = uid && settings ? settings->getSettingItemByUID(uid) : nullptr;
    // Nothing to change is the caller's mistake, not a silent success.
    if (!item) return fail(Qor_Error_UsageError);
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    return item->setValue(Qor_Variant(password), true);
}

bool Qor_OrbInternetInterface::getInternetPassword(const std::string& account,
                                                   Qor_WString& password) {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return fail(Qor_Error_Qor_NotSupported);
    uint32_t uid = 0;
    if (account == "software")
        uid = SUID_SoftwarePassword;
    else if (account == "remote")
        uid = SUID_RemotePassword;
    else
        return fail(Qor_Error_UsageError, "Invalid user " + account);
    const Qor_SettingItem* item = settings->getSettingItemByUID(uid);
    if (!item) return fail(Qor_Error_Qor_InternalError, "Requested setting not found");
    bool ok = false;
    password = item->getValue().toWString(&ok);
    return ok;
}

Qor_SettingItem* Qor_OrbInternetInterface::pItem(uint32_t uid, const char* missingText) {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) {
        fail(Qor_Error_Qor_InternalError, "Failed to get Qor_OrbSettingsInterface interface");
        return nullptr;
    }
    Qor_SettingItem* item = settings->getSettingItemByUID(uid);
    if (!item && missingText) fail(Qor_Error_Qor_InternalError, missingText);
    return item;
}

bool Qor_OrbInternetInterface::pWrite(uint32_t uid, const Qor_Variant& value,
                                      const char* missingText) {
    Qor_SettingItem* item = pItem(uid, missingText);
    if (!item) return false;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    return item->setValue(value, true);
}

bool Qor_OrbInternetInterface::enableInternet(bool enable) {
    Qor_OrbSettingsInterface* settings = pSettings();
    Qor_SettingItem* item =
        settings ? settings->getSettingItemByUID(SUID_InternetEnabled) : nullptr;
    if (!item) return false;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    return item->setValue(Qor_Variant(enable), true);
}

uint16_t Qor_OrbInternetInterface::getDeviceInternetPort() {
    Qor_OrbSettingsInterface* settings = pSettings();
    const Qor_SettingItem* item =
        settings ? settings->getSettingItemByUID(SUID_InternetPort) : nullptr;
    return item ? static_cast<uint16_t>(item->getValue().toUint32()) : 0;
}

bool Qor_OrbInternetInterface::setDeviceInternetPort(uint16_t port) {
    Qor_OrbSettingsInterface* settings = pSettings();
    Qor_SettingItem* item = settings ? settings->getSettingItemByUID(SUID_InternetPort) : nullptr;
    if (!item) return false;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    return item->setValue(Qor_Variant(static_cast<unsigned short>(port)), true);
}

bool Qor_OrbInternetInterface::isUpnpIgdEnabled() {
    const Qor_SettingItem* item =
        pItem(SUID_UpnpIgdEnabled, "Failed to get SUID_UpnpIgdEnabled setting");
    return item && item->getValue().toBool();
}

bool Qor_OrbInternetInterface::enableUpnpIgd(bool enable) {
    return pWrite(SUID_UpnpIgdEnabled, Qor_Variant(enable),
                  "Failed to get SUID_UpnpIgdEnabled setting");
}

uint16_t Qor_OrbInternetInterface::getPublicTcpPort() {
    const Qor_SettingItem* item =
        pItem(SUID_PublicTcpPort, "Failed to get SUID_PublicTcpPort setting");
    return item ? static_cast<uint16_t>(item->getValue().toUint32()) : 0;
}

bool Qor_OrbInternetInterface::setPublicTcpPort(uint16_t port) {
    return pWrite(SUID_PublicTcpPort, Qor_Variant(static_cast<unsigned short>(port)),
                  "Failed to get SUID_PublicTcpPort setting");
}

uint16_t Qor_OrbInternetInterface::getPublicUdpPort() {
    const Qor_SettingItem* item =
        pItem(SUID_PublicUdpPort, "Failed to get SUID_PublicUdpPort setting");
    return item ? static_cast<uint16_t>(item->getValue().toUint32()) : 0;
}

bool Qor_OrbInternetInterface::setPublicUdpPort(uint16_t port) {
    return pWrite(SUID_PublicUdpPort, Qor_Variant(static_cast<unsigned short>(port)),
                  "Failed to get SUID_PublicUdpPort setting");
}

Qor_HostAddress Qor_OrbInternetInterface::getPublicIpAddress() {
    UpnpInformations informations;
    if (!getUpnpInformations(informations)) {
        fail(Qor_Error_Qor_InternalError, "Failed to get UPnP informations");
        return Qor_HostAddress::NoAddress();
    }
    return Qor_HostAddress(informations.externalIpv4Address);
}

bool Qor_OrbInternetInterface::cloudAssociationPrerequisteCheck() {
    for (const char* account : {"software", "remote"}) {
        Qor_WString password;
        if (!getInternetPassword(account, password)) return false;
        if (password.empty()) return fail(Qor_Error_WrongPassword, "Password could not be empty");
    }
    UpnpInformations informations;
    if (!getUpnpInformations(informations))
        return fail(Qor_Error_Qor_UpnpNotReady, "Error during get UPnP state");
    if (informations.enabled) {
        const uint8_t state = informations.clientState;
        if (state != UpnpClientState_Disabled && state != UpnpClientState_Done)
            return fail(Qor_Error_Qor_UpnpNotReady,
                        "UPnP State is : " + upnpClientStateToString(state));
    }
    uint64_t stamp = 0;
    return queryLastFindMeUpdateStamp(stamp);
}

void Qor_OrbInternetInterface::buildCloudAssociationDigest(const uint8_t challenge[32],
                                                           uint32_t serial,
                                                           const uint32_t hardwareUid[4],
                                                           const Qor_WString& account,
                                                           uint16_t pinCode, uint8_t digest[32]) {
    std::vector<uint8_t> bytes(challenge, challenge + 32);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(serial >> (8 * i)));
    for (int word = 0; word < 4; ++word)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(hardwareUid[word] >> (8 * i)));
    const std::string name = account.toUtf8String();
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(static_cast<uint8_t>(pinCode));
    bytes.push_back(static_cast<uint8_t>(pinCode >> 8));
    sha256(bytes.data(), static_cast<uint32_t>(bytes.size()), digest);
}

bool Qor_OrbInternetInterface::cloudAssociationRequest(const Qor_WString& account, uint16_t pinCode,
                                                       bool flag) {
    if (!isCloudAssociationSupported())
        return fail(Qor_Error_Qor_NotSupported,
                    "Please call isCloudAssociationSupported() to check if the functionality is "
                    "supported or not");
    // The request carries the challenge, then the serial (LE).
    uint8_t request[36];
    // Unfilled, the challenge would be whatever the stack held, sent out and signed.
    if (!Qor_RandomGenerator::FillBuffer(request, 32)) return false;
    const uint32_t serial = _device->getSerialNumber();
    for (int i = 0; i < 4; ++i) request[32 + i] = static_cast<uint8_t>(serial >> (8 * i));
    std::vector<uint8_t> signature;
    if (!performCloudAssociationCommunication(request, sizeof(request), account, pinCode, signature,
                                              flag))
        return false;
    uint32_t hardwareUid[4] = {};
    if (!_device->getHardwareUID(hardwareUid)) return false;
    uint8_t digest[32];
    buildCloudAssociationDigest(request, serial, hardwareUid, account, pinCode, digest);
    const uint8_t* publicKey = getEccCloud();
    if (!publicKey) return false;
    if (signature.size() != 64 || !ecdsa_verify(publicKey, digest, signature.data()))
        return fail(Qor_Error_OperationNotPermitted, "Invalid signature");
    return true;
}
