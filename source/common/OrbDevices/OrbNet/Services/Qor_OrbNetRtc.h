#pragma once

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/Qor_OrbRtc.h"

class Qor_OrbNetDevice;

// The clock of a network device: read with request 268, set with 269 on the command
// channel. The clock's settings (zone, place, summer time, NTP) are the Qor_OrbRtc items.
// A model declares it as a virtual base and answers isGetSetRtcAvailable.
class Qor_OrbNetRtc : public virtual Qor_OrbRtc, public virtual Qor_Object {
public:
    explicit Qor_OrbNetRtc(Qor_OrbNetDevice* device);
    ~Qor_OrbNetRtc() override;

    bool getRtc(RtcData& data) override;
    bool setRtc(const RtcData& data) override;

    // The clock as it travels: eight 32-bit slots; setting sends the low byte of seconds to
    // month, the year's 16 bits, and 0 for the weekday and the day of the year.
    static Qor_OrbNetConstant::RtcRecord toWire(const RtcData& data);
    // False with error 34 when a slot does not fit its field (the record is then untouched).
    static bool fromWire(const Qor_OrbNetConstant::RtcRecord& record, RtcData& data);

private:
    // One exchange of a versioned request and its reply; the reply's status is raised.
    bool pExchange(const Qor_OrbNetConstant::VersionedStampedHeader& request, size_t size,
                   std::vector<uint8_t>& reply);

    Qor_OrbNetDevice* _netDevice;
};
