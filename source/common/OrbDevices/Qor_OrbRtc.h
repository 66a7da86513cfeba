#pragma once

#include <cstdint>
#include <string>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbDevice;
class Qor_OrbSettingsInterface;
class Qor_SettingItemChanger;

// The settings-backed half of an Orb device's clock: the "RTC" items (uids 2 to 8) and the
// sunrise, daylight-saving and NTP operations on top of them. Values live in the model's
// configuration record; reading and setting the clock itself is the transports'.
class Qor_OrbRtc : public virtual Qor_RtcInterface, public virtual Qor_Object {
public:
    enum Uid : uint32_t {
        SUID_TimeZone = 2,
        SUID_Latitude = 3,
        SUID_Longitude = 4,
        SUID_SummerDST = 5,
        SUID_WinterDST = 6,
        SUID_NtpServer = 7,
        SUID_NtpEnabled = 8
    };
    static constexpr uint32_t NoField = 0xFFFFFFFFu;
    static constexpr uint32_t NtpServerLength = 32;

    // Byte offsets of the clock fields in one record type; NoField where it has none.
    struct Fields {
        uint32_t summerDst;
        uint32_t winterDst;
        uint32_t timeZone;
        uint32_t latitude;
        uint32_t longitude;
        uint32_t ntpEnabled;
        uint32_t ntpServer;
        uint32_t ntpAddress;
    };
    static const Fields Fields_Parvo10A;
    static const Fields Fields_Drune3A;
    static const Fields Fields_Drune5A;
    static const Fields Fields_Parvo11_100;
    static const Fields Fields_Varn1A;
    static const Fields Fields_Varn2A;
    static const Fields Fields_Parvo8;
    static const Fields Fields_Drune1A;
    static const Fields Fields_Drune1B;
    static const Fields Fields_Parvo7A;
    static const Fields Fields_Parvo7B;

    explicit Qor_OrbRtc(Qor_OrbDevice* device);
    ~Qor_OrbRtc() override;

    // Adds 4, 3, 2, 5, 6 and, with NTP, 7 and 8.
    static void addRtcSettings(Qor_OrbSettingsInterface* settings, Qor_SettingItemChanger* changer,
                               bool withNtp);

    int getAdvancedRtcSupport() const override { return 1; }
    bool getSunriseSunsetParam(int& timeZone, double& latitude, double& longitude) override;
    bool setSunriseSunsetParam(int timeZone, double latitude, double longitude) override;
    bool getSimpleDstParam(uint8_t& summerDay, uint8_t& summerMonth, uint8_t& winterDay,
                           uint8_t& winterMonth) override;
    bool isFullDstParam() const override;
    bool getFullDstParam(FullDstParamStruct& param) override;
    bool setSimpleDstParam(uint8_t summerDay, uint8_t summerMonth, uint8_t winterDay,
                           uint8_t winterMonth) override;
    bool setFullDstParam(const FullDstParamStruct& param) override;
    bool isSupportedNtp() const override;
    bool setNtpServer(bool enabled, const std::string& server) override;
    // A server text as the four bytes of the address form: dotted numbers as written (leading
    // zeros are not octal), else a name's first IPv4 address; false when there is none.
    static bool ntpServerAddress(const std::string& server, uint32_t& ip);
    bool getNtpServer(bool& enabled, std::string& server) override;

    bool getRawDstParam(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d) const;
    bool setRawDstParam(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

    // Record readers and writers: uids 2 to 6, then 7 and 8 as text or as an IPv4 address.
    // Other uids leave the variant or the record unchanged.
    template <typename Conf>
    static void getSettingValue(const Conf& record, const Fields& fields, uint32_t uid,
                                Qor_Variant& out) {
        pGet(pBytes(record), sizeof(Conf), fields, uid, out, Ntp_None);
    }
    template <typename Conf>
    static void setSettingValue(Conf& record, const Fields& fields, uint32_t uid,
                                const Qor_Variant& value) {
        pSet(pBytes(record), sizeof(Conf), fields, uid, value, Ntp_None);
    }
    template <typename Conf>
    static void getSettingValueNtp(const Conf& record, const Fields& fields, uint32_t uid,
                                   Qor_Variant& out) {
        pGet(pBytes(record), sizeof(Conf), fields, uid, out, Ntp_Text);
    }
    template <typename Conf>
    static void setSettingValueNtp(Conf& record, const Fields& fields, uint32_t uid,
                                   const Qor_Variant& value) {
        pSet(pBytes(record), sizeof(Conf), fields, uid, value, Ntp_Text);
    }
    template <typename Conf>
    static void getSettingValueNtpIp(const Conf& record, const Fields& fields, uint32_t uid,
                                     Qor_Variant& out) {
        pGet(pBytes(record), sizeof(Conf), fields, uid, out, Ntp_Address);
    }
    template <typename Conf>
    static void setSettingValueNtpIp(Conf& record, const Fields& fields, uint32_t uid,
                                     const Qor_Variant& value) {
        pSet(pBytes(record), sizeof(Conf), fields, uid, value, Ntp_Address);
    }

protected:
    enum NtpForm { Ntp_None, Ntp_Text, Ntp_Address };
    static void pGet(const uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
                     Qor_Variant& out, NtpForm ntp);
    static void pSet(uint8_t* record, size_t size, const Fields& fields, uint32_t uid,
                     const Qor_Variant& value, NtpForm ntp);
    template <typename Conf>
    static const uint8_t* pBytes(const Conf& record) {
        return reinterpret_cast<const uint8_t*>(&record);
    }
    template <typename Conf>
    static uint8_t* pBytes(Conf& record) {
        return reinterpret_cast<uint8_t*>(&record);
    }
    Qor_OrbSettingsInterface* pSettings() const;

    Qor_OrbDevice* _device;
};
