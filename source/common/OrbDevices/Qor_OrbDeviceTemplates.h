#pragma once

// Record templates of Qor_OrbDevice; included at the end of Qor_OrbDevice.h.

template <typename Conf>
bool Qor_OrbDevice::initMemberFromConfiguration(const Conf& record) {
    static_assert(sizeof(Conf) >= sizeof(Qor_OrbConfigurationHeader),
                  "a configuration record starts with the header");
    Qor_OrbConfigurationHeader header;
    std::memcpy(&header, &record, sizeof(header));
    pTakeRecordHeader(header);
    return true;
}

template <typename Conf>
bool Qor_OrbDevice::writeConfig(Conf record) {
    static_assert(sizeof(Conf) >= sizeof(Qor_OrbConfigurationHeader),
                  "a configuration record starts with the header");
    Qor_OrbConfigurationHeader header;
    std::memcpy(&header, &record, sizeof(header));
    if (!pWriteHeaderChecked(header)) return false;
    std::memcpy(&record, &header, sizeof(header));
    return writeRawConfig(reinterpret_cast<const uint8_t*>(&record),
                          static_cast<uint32_t>(sizeof(Conf)));
}

template <typename Conf>
bool Qor_OrbDevice::writeDefaultConfigRecord(const Conf& defaults, DefaultConfigVariant variant,
                                             uint32_t macOffset) {
    static_assert(sizeof(Conf) >= sizeof(Qor_OrbConfigurationHeader),
                  "a configuration record starts with the header");
    Conf record = defaults;
    Qor_OrbConfigurationHeader header;
    std::memcpy(&header, &record, sizeof(header));
    header.serialNumber = _serialNumber;
    header.productCode = _hwProductCode;
    header.headerWord = _headerWord;
    std::memcpy(&record, &header, sizeof(header));
    switch (variant) {
        case DefaultConfig_Standard:
            setConfigDirty();
            break;
        case DefaultConfig_DefaultMac:
            if (static_cast<size_t>(macOffset) + 6 <= sizeof(Conf)) {
                uint8_t mac[6];
                getDefaultMacAddress(mac);
                std::memcpy(reinterpret_cast<uint8_t*>(&record) + macOffset, mac, 6);
            }
            break;
        case DefaultConfig_Plain:
            break;
    }
    return writeRawConfig(reinterpret_cast<const uint8_t*>(&record),
                          static_cast<uint32_t>(sizeof(Conf)));
}

template <typename Model>
bool Qor_OrbDevice::writeDefaultConfig() {
    uint32_t macOffset = 0;
    if constexpr (requires { Model::MacOffset; }) macOffset = Model::MacOffset;
    return writeDefaultConfigRecord(Model::DefaultConfiguration, Model::DefaultConfigKind,
                                    macOffset);
}

template <typename Conf, typename Default>
bool Qor_OrbDevice::writeDefaultConfigCompatibility(const Default& defaults,
                                                    DefaultConfigVariant variant,
                                                    uint32_t macOffset) {
    static_assert(sizeof(Default) >= sizeof(Conf), "the older record is a prefix of the newer");
    static_assert(std::is_trivially_copyable_v<Conf>, "records are plain bytes");
    Conf older;
    std::memcpy(&older, &defaults, sizeof(Conf));
    return writeDefaultConfigRecord(older, variant, macOffset);
}

template <typename Conf>
void Qor_OrbDevice::getSettingValueLog(const Conf& record, const LogFields& fields, uint32_t uid,
                                       Qor_Variant& out, const std::vector<Qor_Variant>& logTypes) {
    getSettingValueLog(reinterpret_cast<const uint8_t*>(&record),
                       static_cast<uint32_t>(sizeof(Conf)), fields, uid, out, logTypes);
}

template <typename Conf>
void Qor_OrbDevice::setSettingValueLog(Conf& record, const LogFields& fields, uint32_t uid,
                                       const Qor_Variant& value) {
    setSettingValueLog(reinterpret_cast<uint8_t*>(&record), static_cast<uint32_t>(sizeof(Conf)),
                       fields, uid, value);
}

template <typename Model>
const typename Model::Version& Qor_OrbDevice::getVersionT() const {
    return Model::productCodeToVersion[pVersionIndexCode(getProductCode()).value];
}

template <typename Model>
const typename Model::VersionInfo& Qor_OrbDevice::getVersionInfoT() const {
    return Model::VersionsInfos[getVersionT<Model>()];
}
