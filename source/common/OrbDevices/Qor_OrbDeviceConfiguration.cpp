#include <cstring>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_ByteHelpers.h"
#include "Runtime/Qor_MutexLocker.h"

const Qor_OrbDevice::LogFields Qor_OrbDevice::LogFields_Parvo11_100 = {143, 133, 274, 278};
const Qor_OrbDevice::LogFields Qor_OrbDevice::LogFields_Varn1A = {127, 117, 160, 152};
const Qor_OrbDevice::LogFields Qor_OrbDevice::LogFields_Varn2A = {103, 93, 233, 237};

namespace {

enum LogUid : uint32_t { FatFsDays = 28, LogsType = 29, SyslogServer = 30, SyslogPort = 31 };

bool fits(uint32_t size, uint32_t offset, uint32_t length) {
    return static_cast<uint64_t>(offset) + length <= size;
}

}  // namespace

bool Qor_OrbDevice::pWriteHeaderChecked(Qor_OrbConfigurationHeader& header) const {
    if (header.serialNumber != _serialNumber.load() || header.productCode != _hwProductCode) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, std::string());
        return false;
    }
    header.headerWord = _headerWord;
    // The record's text fields are zero-padded: bytes behind a shorter text's terminator
    // (what is left of an earlier, longer one) do not go to the device.
    const auto padded = [](char* to, const char* from, size_t size) {
        const void* end = std::memchr(from, 0, size);
        const size_t length = end ? size_t(static_cast<const char*>(end) - from) : size;
        std::memset(to, 0, size);
        std::memcpy(to, from, length);
    };
    {
        Qor_MutexLocker locker(_nameLock);
        padded(header.name, _name, sizeof(header.name));
    }
    padded(header.password, _password, sizeof(header.password));
    return true;
}

bool Qor_OrbDevice::getRawConfiguration(std::vector<uint8_t>& record) {
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    record.resize(getConfigurationSize());
    return readRawConfig(record.data(), static_cast<uint32_t>(record.size()));
}

bool Qor_OrbDevice::loadExternalConfiguration(const std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbDevice::declareLogSettings(Qor_SettingItemChanger* changer, bool withSyslog) {
    _logTypeValues.clear();
    _logTypeValues.emplace_back(Qor_NamedVariant(Qor_WString(L"No logs"), Qor_Variant(0)));
    _logTypeValues.emplace_back(
        Qor_NamedVariant(Qor_WString(L"Stored on SD Card"), Qor_Variant(1)));
    if (withSyslog) {
        _logTypeValues.emplace_back(Qor_NamedVariant(Qor_WString(L"Syslog UDP"), Qor_Variant(2)));
        _logTypeValues.emplace_back(Qor_NamedVariant(Qor_WString(L"Syslog TCP"), Qor_Variant(3)));
        const std::list<Qor_Variant> allowed(_logTypeValues.begin(), _logTypeValues.end());
        addSettingItem(new Qor_SettingItem(LogsType, changer, "LOG", "Logs Type", std::string(),
                                           Qor_Variant::VT_Qor_NamedVariant, allowed));
        addSettingItem(new Qor_SettingItem(SyslogServer, changer, "LOG", "Syslog server IP",
                                           std::string(), Qor_Variant::VT_Qor_HostAddress));
        addSettingItem(new Qor_SettingItem(SyslogPort, changer, "LOG", "Syslog port number",
                                           std::string(), Qor_Variant::VT_UINT16, Qor_Variant(1),
                                           Qor_Variant(65535)));
    }
    addSettingItem(new Qor_SettingItem(FatFsDays, changer, "LOG", "FatFs Logs (day saved)",
                                       std::string(), Qor_Variant::VT_INTEGER, Qor_Variant(0),
                                       Qor_Variant(255)));
    return true;
}

bool Qor_OrbDevice::isConfigReadable() {
    const Qor_DeviceState state = getDeviceState();
    const bool open = state == Qor_DeviceState_Open || state == Qor_DeviceState_OpenPartial;
    if (open && !static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) return true;
    return isConfigUpToDate(true);
}

void Qor_OrbDevice::getSettingValueLog(const uint8_t* record, uint32_t size,
                                       const LogFields& fields, uint32_t uid, Qor_Variant& out,
                                       const std::vector<Qor_Variant>& logTypes) {
    switch (uid) {
        case FatFsDays:
            if (fits(size, fields.fatFsDays, 1))
                out = Qor_Variant(static_cast<unsigned char>(record[fields.fatFsDays]));
            break;
        case LogsType: {
            if (logTypes.empty() || !fits(size, fields.logsType, 1)) break;
            const size_t index = record[fields.logsType];
            out = index < logTypes.size() ? logTypes[index] : logTypes.front();
            break;
        }
        case SyslogServer:
            // A little-endian word with the first octet most significant: the octets lie
            // in reverse order.
            if (fits(size, fields.syslogIpv4, 4)) {
                const uint8_t* ip = record + fields.syslogIpv4;
                out = Qor_Variant(Qor_HostAddress(ip[3], ip[2], ip[1], ip[0]));
            }
            break;
        case SyslogPort:
            if (fits(size, fields.syslogPort, 2)) {
                const uint8_t* port = record + fields.syslogPort;
                out = Qor_Variant(static_cast<unsigned short>(port[0] | (port[1] << 8)));
            }
            break;
        default:
            break;
    }
}

void Qor_OrbDevice::setSettingValueLog(uint8_t* record, uint32_t size, const LogFields& fields,
                                       uint32_t uid, const Qor_Variant& value) {
    switch (uid) {
        case FatFsDays:
            if (fits(size, fields.fatFsDays, 1))
                record[fields.fatFsDays] = static_cast<uint8_t>(value.toInt());
            break;
        case LogsType:
            if (fits(size, fields.logsType, 1))
                record[fields.logsType] = static_cast<uint8_t>(value.toInt());
            break;
        case SyslogServer:
            if (fits(size, fields.syslogIpv4, 4)) {
                const uint32_t ip = value.to_Qor_HostAddress().toIPv4Address();
                uint8_t* field = record + fields.syslogIpv4;
                field[0] = static_cast<uint8_t>(ip);
                field[1] = static_cast<uint8_t>(ip >> 8);
                field[2] = static_cast<uint8_t>(ip >> 16);
                field[3] = static_cast<uint8_t>(ip >> 24);
            }
            break;
        case SyslogPort:
            if (fits(size, fields.syslogPort, 2)) {
                const uint32_t port = value.toUint32();
                record[fields.syslogPort] = static_cast<uint8_t>(port);
                record[fields.syslogPort + 1] = static_cast<uint8_t>(port >> 8);
            }
            break;
        default:
            break;
    }
}

void Qor_OrbDevice::pTakeRecordHeader(const Qor_OrbConfigurationHeader& header) {
    _serialNumber = header.serialNumber;
    _hwProductCode = header.productCode;
    // Kept from every read, so that the next write gives the device back its own word.
    _headerWord = header.headerWord;
    {
        Qor_MutexLocker locker(_nameLock);
        std::memcpy(_name, header.name, sizeof(_name));
    }
    std::memcpy(_password, header.password, sizeof(_password));
    _configUpToDate = true;
}
