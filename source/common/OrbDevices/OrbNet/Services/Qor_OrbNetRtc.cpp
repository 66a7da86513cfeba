#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"

#include <cstring>
#include <vector>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedExchange.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetRtc::Qor_OrbNetRtc(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetRtc"), Qor_OrbRtc(device), _netDevice(device) {}

Qor_OrbNetRtc::~Qor_OrbNetRtc() = default;

Qor_OrbNetConstant::RtcRecord Qor_OrbNetRtc::toWire(const RtcData& data) {
    Qor_OrbNetConstant::RtcRecord record{};
    record.seconds = data.seconds;
    record.minutes = data.minutes;
    record.hours = data.hours;
    record.day = data.dayOfMonth;
    record.month = data.month;
    record.year = data.year;
    return record;
}

bool Qor_OrbNetRtc::fromWire(const Qor_OrbNetConstant::RtcRecord& record, RtcData& data) {
    const uint32_t narrow[] = {record.seconds, record.minutes, record.hours,
                               record.day,     record.month,   record.weekday};
    for (uint32_t value : narrow)
        if (value > 0xFF) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                          "clock field " + std::to_string(value) + " out of range");
            return false;
        }
    if (record.year > 0xFFFF || record.dayOfYear > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "clock year or day out of range");
        return false;
    }
    data.seconds = static_cast<uint8_t>(record.seconds);
    data.minutes = static_cast<uint8_t>(record.minutes);
    data.hours = static_cast<uint8_t>(record.hours);
    data.dayOfMonth = static_cast<uint8_t>(record.day);
    data.month = static_cast<uint8_t>(record.month);
    data.year = static_cast<uint16_t>(record.year);
    data.weekDay = static_cast<uint8_t>(record.weekday);
    data.dayOfYear = static_cast<uint16_t>(record.dayOfYear);
    return true;
}

bool Qor_OrbNetRtc::pExchange(const Qor_OrbNetConstant::VersionedStampedHeader& request,
                              size_t size, std::vector<uint8_t>& reply) {
    if (!isGetSetRtcAvailable()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(false, false)) return false;
    return Qor_OrbNetVersionedExchange::run(_netDevice, request, size, reply,
                                            "clock request not sent");
}

bool Qor_OrbNetRtc::getRtc(RtcData& data) {
    const Qor_OrbNetConstant::GetRtcRequest request(_netDevice->getOrbNetDeviceType(), 1,
                                                    _netDevice->getStamp());
    std::vector<uint8_t> bytes;
    if (!pExchange(request, sizeof(request), bytes)) return false;
    Qor_OrbNetConstant::GetRtcReply reply;
    if (!Qor_OrbNetConstant::readPacket(bytes.data(), bytes.size(), reply)) return false;
    return fromWire(reply.clock, data);
}

bool Qor_OrbNetRtc::setRtc(const RtcData& data) {
    const Qor_OrbNetConstant::SetRtcRequest request(_netDevice->getOrbNetDeviceType(), 1,
                                                    _netDevice->getStamp(), toWire(data));
    std::vector<uint8_t> bytes;
    return pExchange(request, sizeof(request), bytes);
}
