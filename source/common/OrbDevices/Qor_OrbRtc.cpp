/*
 * Turns clock settings into setting items, and those settings into bytes of a configuration record
 * and back. The get and set operations find their items through pSettings; the setters hold the
 * device's mutex, stage values in one Qor_SettingChanges and end with a single storeSettings. The
 * daylight-saving calls all pass through getRawDstParam or setRawDstParam, where bit 0x80 of a day
 * byte tells a weekday rule from a plain date. pGet and pSet work on raw record bytes instead,
 * with a Fields table for the offsets and an NtpForm for the shape of the server field.
 */
#include "OrbDevices/Qor_OrbRtc.h"

#include <algorithm>
#include <cstring>

#include "Network/Qor_DottedIpv4.h"
#include "ObjectModel/Qor_SettingChanges.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

constexpr uint32_t N = Qor_OrbRtc::NoField;

// The sum is taken in 64 bits so that a large offset cannot wrap round and pass. The end may touch
// the record's end: offset 64 with length 8 fits a record of 72 bytes but not one of 71.
bool fits(size_t size, uint32_t offset, size_t length) {
    return offset != N && static_cast<uint64_t>(offset) + length <= size;
}

// An item of another type counts as absent, so callers can convert its value without checking the
// type again. The settings pointer must not be null.
Qor_SettingItem* typedItem(Qor_OrbSettingsInterface* settings, uint32_t uid,
                           Qor_Variant::VariantType type) {
    Qor_SettingItem* item = settings->getSettingItemByUID(uid);
    return item && item->getPropertyType() == type ? item : nullptr;
}

// The result is false in every case, so a caller can record the error and fail in one return
// statement.
bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool internalError() {
    QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
    return false;
}

}  // namespace

//                                               summer winter zone lat  long ntpOn text addr
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Parvo10A = {32, 34, 64, 72, 80, 94, 95, N};
// The only row with an address offset. It has a text offset as well, so the NtpForm passed to pGet
// or pSet decides which of the two is used.
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Drune3A = {32, 34, 64, 72, 80, 132, 204, 136};
// The server text starts right after the one-byte switch: 100 holds the switch, 101 to 132 the 32
// characters. An offset here must match the record's layout exactly, since nothing but the
// record's end is checked at run time.
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Drune5A = {32, 34, 64, 72, 80, 100, 101, N};
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Parvo11_100 = {32, 34, 104, 112, 120, 172, 240, N};
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Varn1A = {32, 34, 88, 96, 104, 156, 228, N};
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Varn2A = {32, 34, 64, 72, 80, 132, 200, N};
// With NoField in the three NTP columns, fits refuses uids 7 and 8, so reads leave the variant and
// writes leave the record as they were. The same holds for the rows below.
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Parvo8 = {32, 34, 64, 72, 80, N, N, N};
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Drune1A = {40, 42, 64, 72, 80, N, N, N};
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Drune1B = {40, 42, 64, 72, 80, N, N, N};
// The 4-byte zone at 48 ends at 52, while the 8-byte latitude starts at 56 and the longitude
// follows at 64.
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Parvo7A = {40, 42, 48, 56, 64, N, N, N};
const Qor_OrbRtc::Fields Qor_OrbRtc::Fields_Parvo7B = {40, 42, 48, 56, 64, N, N, N};

// The device is held by plain pointer and not deleted here, so it has to outlive every call that
// uses it.
Qor_OrbRtc::Qor_OrbRtc(Qor_OrbDevice* device) : Qor_Object("Qor_OrbRtc"), _device(device) {}

Qor_OrbRtc::~Qor_OrbRtc() = default;

void Qor_OrbRtc::addRtcSettings(Qor_OrbSettingsInterface* settings, Qor_SettingItemChanger* changer,
                                bool withNtp) {
    if (!settings) return;
    const std::string none;
    settings->addSettingItem(new Qor_SettingItem(SUID_Longitude, changer, "RTC", "Longitude", none,
                                                 Qor_Variant::VT_DOUBLE));
    settings->addSettingItem(new Qor_SettingItem(SUID_Latitude, changer, "RTC", "Latitude", none,
                                                 Qor_Variant::VT_DOUBLE));
    // The limits are minutes: 720 is 12 hours either way.
    settings->addSettingItem(new Qor_SettingItem(SUID_TimeZone, changer, "RTC", "Time Zone", "min",
                                                 Qor_Variant::VT_INTEGER, Qor_Variant(-720),
                                                 Qor_Variant(720)));
    settings->addSettingItem(new Qor_SettingItem(
        SUID_SummerDST, changer, "RTC", "Simple Summer DST", none, Qor_Variant::VT_Qor_DaysMonth));
    settings->addSettingItem(new Qor_SettingItem(
        SUID_WinterDST, changer, "RTC", "Simple Winter DST", none, Qor_Variant::VT_Qor_DaysMonth));
    // Leaving out the server item is what makes isSupportedNtp answer false for such a device.
    if (!withNtp) return;
    settings->addSettingItem(new Qor_SettingItem(SUID_NtpServer, changer, "RTC", "NTP", none,
                                                 Qor_Variant::VT_Qor_String));
    settings->addSettingItem(new Qor_SettingItem(SUID_NtpEnabled, changer, "RTC", "NTP Enable",
                                                 none, Qor_Variant::VT_BOOL));
}

// A null device gives null settings. A non-null result therefore proves that _device is set, which
// the setters rely on when they lock it.
Qor_OrbSettingsInterface* Qor_OrbRtc::pSettings() const {
    return _device ? _device->getInterface<15>() : nullptr;
}

// The outputs are filled one at a time, so a false return can leave the zone, or the zone and
// latitude, already overwritten. Callers should use them only after true.
bool Qor_OrbRtc::getSunriseSunsetParam(int& timeZone, double& latitude, double& longitude) {
    if (!_device || !_device->isConfigReadable()) return internalError();
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return notSupported();
    Qor_SettingItem* zone = typedItem(settings, SUID_TimeZone, Qor_Variant::VT_INTEGER);
    if (!zone) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbRtc::getSunriseSunsetParam",
                                  "SUID_TimeZone not supported");
        return notSupported();
    }
    timeZone = zone->getValue().toInt();
    Qor_SettingItem* lat = typedItem(settings, SUID_Latitude, Qor_Variant::VT_DOUBLE);
    if (!lat) return notSupported();
    latitude = lat->getValue().toDouble();
    Qor_SettingItem* lon = typedItem(settings, SUID_Longitude, Qor_Variant::VT_DOUBLE);
    if (!lon) return notSupported();
    longitude = lon->getValue().toDouble();
    return true;
}

// The store is reached only when zone, latitude and longitude have all been found and accepted; a
// missing or refused item returns before it.
bool Qor_OrbRtc::setSunriseSunsetParam(int timeZone, double latitude, double longitude) {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return notSupported();
    // One writer at a time from the first item to the store.
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    Qor_SettingItem* zone = typedItem(settings, SUID_TimeZone, Qor_Variant::VT_INTEGER);
    if (!zone) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbRtc::setSunriseSunsetParam",
                                  "SUID_TimeZone not supported");
        return notSupported();
    }
    Qor_SettingChanges changes;
    if (!changes.set(zone, Qor_Variant(timeZone))) return false;
    Qor_SettingItem* lat = typedItem(settings, SUID_Latitude, Qor_Variant::VT_DOUBLE);
    if (!lat) return notSupported();
    if (!changes.set(lat, Qor_Variant(latitude))) return false;
    Qor_SettingItem* lon = typedItem(settings, SUID_Longitude, Qor_Variant::VT_DOUBLE);
    if (!lon) return notSupported();
    if (!changes.set(lon, Qor_Variant(longitude))) return false;
    return settings->storeSettings(false);
}

// Hands out the stored bytes undecoded: a and b are the summer day and month, c and d the winter
// ones. The day bytes may carry the 0x80 flag, which the callers interpret. The summer pair is
// already written when the winter item turns out to be missing.
bool Qor_OrbRtc::getRawDstParam(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d) const {
    if (!_device || !_device->isConfigReadable()) return internalError();
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return notSupported();
    Qor_SettingItem* summer = typedItem(settings, SUID_SummerDST, Qor_Variant::VT_Qor_DaysMonth);
    if (!summer) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbRtc::getRawDstParam",
                                  "SUID_SummerDST not supported");
        return notSupported();
    }
    bool ok = false;
    const Qor_DayMonth summerRule = summer->getValue().to_Qor_DayMonth(&ok);
    // The item's type has been checked by now, so a failed conversion means a bad value rather
    // than an unsupported setting, and gets the other error.
    if (!ok) return internalError();
    a = static_cast<uint8_t>(summerRule.day);
    b = static_cast<uint8_t>(summerRule.month);
    Qor_SettingItem* winter = typedItem(settings, SUID_WinterDST, Qor_Variant::VT_Qor_DaysMonth);
    if (!winter) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbRtc::getRawDstParam",
                                  "SUID_WinterDST not supported");
        return notSupported();
    }
    const Qor_DayMonth winterRule = winter->getValue().to_Qor_DayMonth(&ok);
    if (!ok) return internalError();
    c = static_cast<uint8_t>(winterRule.day);
    d = static_cast<uint8_t>(winterRule.month);
    return true;
}

// Takes day bytes already encoded and stores them unaltered, so the 0x80 flag survives. Both rules
// are staged before the one store, and a missing winter item returns without storing the summer
// rule.
bool Qor_OrbRtc::setRawDstParam(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return notSupported();
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    Qor_SettingItem* summer = typedItem(settings, SUID_SummerDST, Qor_Variant::VT_Qor_DaysMonth);
    if (!summer) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbRtc::setRawDstParam",
                                  "SUID_SummerDST not supported");
        return notSupported();
    }
    Qor_SettingChanges changes;
    if (!changes.set(summer, Qor_Variant(Qor_DayMonth{a, b}))) return false;
    Qor_SettingItem* winter = typedItem(settings, SUID_WinterDST, Qor_Variant::VT_Qor_DaysMonth);
    if (!winter) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbRtc::setRawDstParam",
                                  "SUID_WinterDST not supported");
        return notSupported();
    }
    if (!changes.set(winter, Qor_Variant(Qor_DayMonth{c, d}))) return false;
    return settings->storeSettings(false);
}

bool Qor_OrbRtc::getSimpleDstParam(uint8_t& summerDay, uint8_t& summerMonth, uint8_t& winterDay,
                                   uint8_t& winterMonth) {
    if (!getRawDstParam(summerDay, summerMonth, winterDay, winterMonth)) return false;
    // One flagged day is enough to refuse the plain form, because its low bits are then a weekday
    // and an occurrence. The outputs hold the raw bytes even on this failure.
    if ((summerDay & 0x80) || (winterDay & 0x80)) return notSupported();
    return true;
}

// False also covers a failed read, in which case the error set by getRawDstParam remains.
bool Qor_OrbRtc::isFullDstParam() const {
    uint8_t a = 0, b = 0, c = 0, d = 0;
    return getRawDstParam(a, b, c, d) && ((a & 0x80) || (c & 0x80));
}

bool Qor_OrbRtc::getFullDstParam(FullDstParamStruct& param) {
    uint8_t a = 0, b = 0, c = 0, d = 0;
    if (!getRawDstParam(a, b, c, d)) return false;
    // The exact opposite of the test in getSimpleDstParam: for any readable pair, one of the two
    // getters accepts and the other refuses.
    if (!(a & 0x80) && !(c & 0x80)) return notSupported();
    param.summerWeekDay = a & 0x0F;
    // Bits 4 to 6 hold the occurrence and the mask drops the flag above them. For 0xD7 the weekday
    // is 7, and 0xD7 >> 4 is 13, which & 7 leaves 5.
    param.summerOccurrence = (a >> 4) & 7;
    param.summerMonth = b;
    param.winterWeekDay = c & 0x0F;
    param.winterOccurrence = (c >> 4) & 7;
    param.winterMonth = d;
    return true;
}

// Days go through unchanged and must stay below 0x80, or the getters would read them back as
// weekday rules.
bool Qor_OrbRtc::setSimpleDstParam(uint8_t summerDay, uint8_t summerMonth, uint8_t winterDay,
                                   uint8_t winterMonth) {
    return setRawDstParam(summerDay, summerMonth, winterDay, winterMonth);
}

bool Qor_OrbRtc::setFullDstParam(const FullDstParamStruct& param) {
    // Builds the byte that getFullDstParam takes apart: occurrence 5 and weekday 7 give 0x80 |
    // 0x50 | 0x07 = 0xD7. Larger inputs are cut to their field, so an occurrence of 9 is stored as
    // 1.
    const auto rule = [](uint8_t occurrence, uint8_t weekDay) {
        return static_cast<uint8_t>(0x80 | ((occurrence & 7) << 4) | (weekDay & 0x0F));
    };
    return setRawDstParam(rule(param.summerOccurrence, param.summerWeekDay), param.summerMonth,
                          rule(param.winterOccurrence, param.winterWeekDay), param.winterMonth);
}

// The server item alone decides; the switch item is not consulted.
bool Qor_OrbRtc::isSupportedNtp() const {
    Qor_OrbSettingsInterface* settings = pSettings();
    if (!settings) return notSupported();
    return settings->getSettingItemByUID(SUID_NtpServer) != nullptr;
}

bool Qor_OrbRtc::setNtpServer(bool enabled, const std::string& server) {
    if (!isSupportedNtp()) return notSupported();
    // Not null here, because isSupportedNtp has just found an item through the same lookup.
    Qor_OrbSettingsInterface* settings = pSettings();
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_device));
    Qor_SettingChanges changes;
    if (Qor_SettingItem* item = settings->getSettingItemByUID(SUID_NtpServer))
        if (!changes.set(item, Qor_Variant(server))) return false;
    // A device without the switch item still gets its server stored; the enabled argument is then
    // ignored.
    if (Qor_SettingItem* item = settings->getSettingItemByUID(SUID_NtpEnabled))
        if (!changes.set(item, Qor_Variant(enabled))) return false;
    return settings->storeSettings(false);
}

bool Qor_OrbRtc::getNtpServer(bool& enabled, std::string& server) {
    if (!isSupportedNtp()) return notSupported();
    Qor_OrbSettingsInterface* settings = pSettings();
    if (Qor_SettingItem* item = settings->getSettingItemByUID(SUID_NtpServer))
        server = item->getValue().toString();
    // Without a switch item the caller's value stays as it was and the call still succeeds, so
    // initialise it beforehand.
    if (Qor_SettingItem* item = settings->getSettingItemByUID(SUID_NtpEnabled))
        enabled = item->getValue().toBool();
    return true;
}

// The variant is assigned only when the field exists, lies wholly inside the record and suits the
// NTP form. Otherwise it keeps its earlier value and no error is set, so a caller can't tell from
// the call itself.
void Qor_OrbRtc::pGet(const uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
                      Qor_Variant& out, NtpForm ntp) {
    switch (uid) {
        case SUID_TimeZone:
            if (fits(size, fields.timeZone, 4)) {
                int32_t zone = 0;
                // Copied rather than read through a cast pointer, since the byte buffer promises
                // no alignment for the type. The value is taken in the host's byte order.
                std::memcpy(&zone, record + fields.timeZone, 4);
                out = Qor_Variant(static_cast<int>(zone));
            }
            break;
        case SUID_Latitude:
        case SUID_Longitude: {
            const uint32_t offset = uid == SUID_Latitude ? fields.latitude : fields.longitude;
            if (fits(size, offset, 8)) {
                double value = 0;
                std::memcpy(&value, record + offset, 8);
                out = Qor_Variant(value);
            }
            break;
        }
        case SUID_SummerDST:
        case SUID_WinterDST: {
            const uint32_t offset = uid == SUID_SummerDST ? fields.summerDst : fields.winterDst;
            if (fits(size, offset, 2))
                out = Qor_Variant(Qor_DayMonth{record[offset], record[offset + 1]});
            break;
        }
        case SUID_NtpServer:
            if (ntp == Ntp_Text && fits(size, fields.ntpServer, NtpServerLength)) {
                // One byte longer than the field and zero-filled, because a server name of exactly
                // 32 characters is stored without a terminator.
                char text[NtpServerLength + 1] = {};
                std::memcpy(text, record + fields.ntpServer, NtpServerLength);
                out = Qor_Variant(std::string(text));
            } else if (ntp == Ntp_Address && fits(size, fields.ntpAddress, 4)) {
                const uint8_t* ip = record + fields.ntpAddress;
                out = Qor_Variant(Qor_HostAddress(ip[0], ip[1], ip[2], ip[3]).toString());
            }
            break;
        case SUID_NtpEnabled:
            if (ntp != Ntp_None && fits(size, fields.ntpEnabled, 1))
                out = Qor_Variant(record[fields.ntpEnabled] != 0);
            break;
        default:
            break;
    }
}

// The result carries the first octet in the top byte: 1, 2, 3, 4 becomes 0x01020304. When false is
// returned, ip is untouched.
bool Qor_OrbRtc::ntpServerAddress(const std::string& server, uint32_t& ip) {
    uint8_t octets[4] = {};
    // Dotted text is settled here without a name lookup; only other text goes on to the resolver,
    // which may take time.
    if (Qor_parseDottedIpv4(server.c_str(), octets)) {
        ip = (uint32_t(octets[0]) << 24) | (uint32_t(octets[1]) << 16) |
             (uint32_t(octets[2]) << 8) | octets[3];
        return true;
    }
    if (server.empty()) return false;
    for (const Qor_HostAddress& address : Qor_HostAddress::getHostsByName(server)) {
        if (!address.isIpv4()) continue;
        ip = address.toIPv4Address();
        return true;
    }
    return false;
}

// The mirror of pGet, using the same offsets and checks. A field that is absent or does not fit is
// skipped without an error, leaving the record unchanged.
void Qor_OrbRtc::pSet(uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
                      const Qor_Variant& value, NtpForm ntp) {
    switch (uid) {
        case SUID_TimeZone:
            if (fits(size, fields.timeZone, 4)) {
                // Converted to a fixed 32-bit value first, so that exactly the field's 4 bytes are
                // written.
                const int32_t zone = value.toInt();
                std::memcpy(record + fields.timeZone, &zone, 4);
            }
            break;
        case SUID_Latitude:
        case SUID_Longitude: {
            const uint32_t offset = uid == SUID_Latitude ? fields.latitude : fields.longitude;
            if (fits(size, offset, 8)) {
                const double number = value.toDouble();
                std::memcpy(record + offset, &number, 8);
            }
            break;
        }
        case SUID_SummerDST:
        case SUID_WinterDST: {
            const uint32_t offset = uid == SUID_SummerDST ? fields.summerDst : fields.winterDst;
            if (fits(size, offset, 2)) {
                const Qor_DayMonth rule = value.to_Qor_DayMonth();
                record[offset] = static_cast<uint8_t>(rule.day);
                record[offset + 1] = static_cast<uint8_t>(rule.month);
            }
            break;
        }
        case SUID_NtpServer:
            if (ntp == Ntp_Text && fits(size, fields.ntpServer, NtpServerLength)) {
                const std::string text = value.toString();
                uint8_t* field = record + fields.ntpServer;
                // Cleared first so that a shorter name leaves no tail of the previous one.
                std::memset(field, 0, NtpServerLength);
                // A longer name is cut: of 40 characters the first 32 are kept, and no terminator
                // is stored then.
                std::memcpy(field, text.data(), std::min<size_t>(text.size(), NtpServerLength));
            } else if (ntp == Ntp_Address && fits(size, fields.ntpAddress, 4)) {
                uint32_t ip = 0;
                // A name that gives no IPv4 address keeps the address already in the record. The
                // lookup runs inside this call, so writing this setting can wait on the network.
                if (!ntpServerAddress(value.toString(), ip)) break;
                uint8_t* field = record + fields.ntpAddress;
                // Written byte by byte with the first octet first, whatever the host's byte order,
                // which is the order pGet reads.
                field[0] = static_cast<uint8_t>(ip >> 24);
                field[1] = static_cast<uint8_t>(ip >> 16);
                field[2] = static_cast<uint8_t>(ip >> 8);
                field[3] = static_cast<uint8_t>(ip);
            }
            break;
        case SUID_NtpEnabled:
            if (ntp != Ntp_None && fits(size, fields.ntpEnabled, 1))
                record[fields.ntpEnabled] = value.toBool() ? 1 : 0;
            break;
        default:
            break;
    }
}
