#include "support/OrbDevices/TestOrbDevice.h"

#include <cstring>

#include "Runtime/Qor_MutexLocker.h"

namespace {

constexpr Qor_DmxUniverse::DongleInfo kFullPort{512, true, true, true};

}  // namespace

bool TestOrbUniverse::sendDmx(const Qor_DmxSecuredBuffer& buffer) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(getOrbDevice()));
    uint32_t size = 0;
    if (dropFrames || !preDmxSend(size)) {
        increaseDroppedFramesCount();
        return false;
    }
    lastFrame.assign(std::min(size, buffer.getSize()), 0);
    buffer.copyTo(lastFrame.data(), static_cast<uint32_t>(lastFrame.size()));
    if (recordFrames) frames.push_back(lastFrame);
    increaseFramesCount();
    return true;
}

TestOrbDevice::TestOrbDevice(uint32_t serial, uint32_t product)
    : Qor_Object("TestOrbDevice"),
      Qor_OrbInternetInterface(this),
      Qor_OrbRtc(this),
      Qor_OrbEthernetInterface(this) {
    stored.header.serialNumber = serial;
    stored.header.productCode = product;
    stored.header.headerWord = 0xC0FFEE01;
    std::memcpy(stored.header.name, "Device", 7);
    std::memcpy(stored.header.password, "secret", 7);
    pSetFirmwareVersion(libraryVersion);
}

TestOrbDevice::~TestOrbDevice() {
    Qor_Device* self = this;
    if (!self->isAboutToBeDestroyed()) {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        self->pAboutToBeDestroyed();
    }
    deleteDmxUniverses();
}

bool TestOrbDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    switch (type) {
        case Qor_InterfaceType_Ethernet:
        case Qor_InterfaceType_Rtc:
        case Qor_InterfaceType_Internet:
            return true;
        default:
            return Qor_OrbDmxDevice::isInterfaceSupported(type);
    }
}

Qor_Interface* TestOrbDevice::getInterface(Qor_InterfaceType type) {
    switch (type) {
        case Qor_InterfaceType_Ethernet:
            return static_cast<Qor_EthernetInterface*>(this);
        case Qor_InterfaceType_Rtc:
            return static_cast<Qor_RtcInterface*>(this);
        case Qor_InterfaceType_Internet:
            return static_cast<Qor_InternetInterface*>(this);
        default:
            return Qor_OrbDmxDevice::getInterface(type);
    }
}

bool TestOrbDevice::getComponentUID(std::vector<uint32_t>& words, ComponentUid component) {
    if (component != ComponentUid_Flash || flashUid.empty()) return false;
    words = flashUid;
    return true;
}

bool TestOrbDevice::checkMasterVersion(bool& compatible) {
    ++masterVersionChecks;
    if (!masterVersionOk) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    compatible = masterVersionAccepts;
    return true;
}

bool TestOrbDevice::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (_configUpToDate) return true;
    if (!isCommunicationOpen()) return false;
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof(record))) return false;
    return initMemberFromConfiguration(record);
}

bool TestOrbDevice::loadExternalConfiguration(const std::vector<uint8_t>& bytes) {
    loadedExternal = bytes;
    std::memcpy(&record, bytes.data(), sizeof(record));
    return initMemberFromConfiguration(record);
}

bool TestOrbDevice::pQueryExternalConfiguration(const std::string&, uint64_t& instanceId,
                                                std::vector<uint8_t>& bytes, uint64_t) {
    if (!externalAnswer) return false;
    instanceId = 77;
    bytes = externalRecord;
    return true;
}

bool TestOrbDevice::restoreDefaultSettings(bool) {
    TestOrbRecord defaults{};
    std::memcpy(defaults.header.name, "Default", 8);
    return writeDefaultConfigRecord(defaults, DefaultConfig_DefaultMac, 158);
}

bool TestOrbDevice::writeRawConfig(const uint8_t* bytes, uint32_t length) {
    if (failWrite) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    ++rawWrites;
    std::memcpy(&stored, bytes, std::min<size_t>(length, sizeof(stored)));
    return true;
}

bool TestOrbDevice::readRawConfig(uint8_t* bytes, uint32_t length) {
    ++rawReads;
    std::memcpy(bytes, &stored, std::min<size_t>(length, sizeof(stored)));
    return true;
}

void TestOrbDevice::declareSettings() {
    ++declareCalls;
    addSettingItemZuvName();
    declareLogSettings(this, withSyslog);
    Qor_OrbRtc::addRtcSettings(this, this, withNtp);
    addEthernetSettings(withMac);
    addInternetSettings(true, true, true, true, true);
    addUpnpSettings();
}

void TestOrbDevice::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == 0) {
        value = Qor_Variant(getName());
    } else if (id >= 2 && id <= 8) {
        Qor_OrbRtc::getSettingValueNtp(record, Qor_OrbRtc::Fields_Parvo11_100, id, value);
    } else if ((id >= 11 && id <= 16) || id == 27) {
        getSettingValue_DnsServer(record, Qor_OrbEthernetInterface::Fields_Parvo11_100, id, value);
    } else if (id >= 17 && id <= 24) {
        getInternetSettingValue(record, Qor_OrbInternetInterface::Fields_Parvo11_100, id, value);
    } else if (id >= 28 && id <= 31) {
        getSettingValueLog(record, LogFields_Parvo11_100, id, value, getLogTypeValues());
    }
}

bool TestOrbDevice::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id >= 2 && id <= 8) {
        Qor_OrbRtc::setSettingValueNtp(record, Qor_OrbRtc::Fields_Parvo11_100, id, value);
    } else if ((id >= 11 && id <= 16) || id == 27) {
        setSettingValue_DnsServer(record, Qor_OrbEthernetInterface::Fields_Parvo11_100, id, value);
    } else if (id >= 17 && id <= 24) {
        setInternetSettingValue(record, Qor_OrbInternetInterface::Fields_Parvo11_100, id, value);
    } else if (id >= 28 && id <= 31) {
        setSettingValueLog(record, LogFields_Parvo11_100, id, value);
    } else {
        return false;
    }
    return true;
}

Qor_DmxUniverse* TestOrbDevice::buildDmxUniverse(uint32_t index) {
    return new TestOrbUniverse(kFullPort, this, index);
}

bool TestOrbDevice::getUpnpInformations(UpnpInformations& informations) {
    ++upnpQueries;
    if (!upnpOk) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    informations = upnp;
    return true;
}

bool TestOrbDevice::performCloudAssociationCommunication(const uint8_t* request, uint32_t length,
                                                         const Qor_WString& text, uint16_t value,
                                                         std::vector<uint8_t>& reply, bool) {
    if (!cloudPeer) return false;
    return cloudPeer(request, length, text, value, reply);
}

bool TestOrbDevice::queryLastFindMeUpdateStamp(uint64_t& stamp) {
    stamp = 1;
    return findMeOk;
}

bool TestOrbDevice::pGetHardwareUID(uint32_t words[4]) {
    if (!hardwareUidOk) return false;
    std::memcpy(words, hardwareUid, sizeof(hardwareUid));
    return true;
}
