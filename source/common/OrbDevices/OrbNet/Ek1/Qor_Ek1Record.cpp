#include <algorithm>
#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1FrameWaiter.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

// The 62-byte configuration record, the clock and the IP configuration it carries.

uint16_t Qor_Ek1::word(const uint8_t* record, uint32_t at) {
    return static_cast<uint16_t>(record[at] | record[at + 1] << 8);
}

void Qor_Ek1::putWord(uint8_t* record, uint32_t at, uint16_t value) {
    record[at] = static_cast<uint8_t>(value);
    record[at + 1] = static_cast<uint8_t>(value >> 8);
}

Qor_HostAddress Qor_Ek1::addressAt(const uint8_t* record, uint32_t at) {
    const uint16_t high = word(record, at), low = word(record, at + 2);
    return Qor_HostAddress(uint8_t(high >> 8), uint8_t(high), uint8_t(low >> 8), uint8_t(low));
}

void Qor_Ek1::putAddress(uint8_t* record, uint32_t at, const Qor_HostAddress& address) {
    const uint32_t value = address.toIPv4Address();
    putWord(record, at, static_cast<uint16_t>(value >> 16));
    putWord(record, at + 2, static_cast<uint16_t>(value));
}

std::vector<uint8_t>& Qor_Ek1::pFrame(uint16_t opCode, const uint8_t* data, uint32_t size) {
    std::vector<uint8_t>& frame = tcpSendBuffer();
    frame.assign(TcpFrameSize, 0);
    std::memcpy(frame.data(), EK1ID, KemIdSize);
    frame[8] = static_cast<uint8_t>(opCode);
    frame[9] = static_cast<uint8_t>(opCode >> 8);
    if (data) std::memcpy(frame.data() + 10, data, std::min<uint32_t>(size, TcpFrameSize - 10));
    return frame;
}

bool Qor_Ek1::pSendFrame() {
    Qor_TcpSocket* socket = startTcpCommunication();
    if (!socket) return false;
    const std::vector<uint8_t>& frame = tcpSendBuffer();
    const bool sent = socket->sendAll(frame.data(), static_cast<unsigned>(frame.size()));
    stopTcpCommunication();
    return sent;
}

bool Qor_Ek1::readRawConfig_withoutRetry(uint8_t* record, uint32_t size) {
    Qor_MutexLocker locker(this);
    if (_readTimer.getElapsedMilliSeconds() < ReadSpacingMs) {
        Qor_Object::setErrorD(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (size > TcpFrameSize - 10) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    pFrame(OpConfigRead);
    Qor_TcpSocket* socket = startTcpCommunication();
    if (!socket) return false;
    Qor_Ek1FrameWaiter waiter(EK1ID, 8, this);
    if (!addPacketWaiter(&waiter)) {
        stopTcpCommunication();
        return false;
    }
    const std::vector<uint8_t>& frame = tcpSendBuffer();
    if (!socket->sendAll(frame.data(), static_cast<unsigned>(frame.size()))) {
        removePacketWaiter(&waiter);
        stopTcpCommunication();
        return false;
    }
    const bool received = waiter.wait(ReplyTimeOutMs);
    const Qor_ErrorCode error = Qor_Object::getLastError();
    removePacketWaiter(&waiter);
    stopTcpCommunication();
    if (!received) {
        // The waiter's own time-out is the network's silence.
        if (error == Qor_Error_Qor_TimeOut || error == Qor_Error_System_Network_TimeOut) {
            QOR_SET_ERROR(Qor_Error_System_Network_TimeOut, std::string());
            return false;
        }
        catchNetworkError(error);
        return false;
    }
    if (!readConfigReply(waiter.getRawData(), waiter.getRawDataSize(), record, size)) return false;
    _readTimer.reset();
    return true;
}

bool Qor_Ek1::readConfigReply(const uint8_t* frame, size_t length, uint8_t* record, uint32_t size) {
    if (!frame || length < TcpFrameSize || size > TcpFrameSize - 10 ||
        std::memcmp(frame, EK1ID, KemIdSize) != 0 || word(frame, 8) != OpConfigReply) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "not a configuration answer");
        return false;
    }
    std::memcpy(record, frame + 10, size);
    return true;
}

bool Qor_Ek1::readRawConfig(uint8_t* record, uint32_t size) {
    Qor_MutexLocker locker(this);
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (readRawConfig_withoutRetry(record, size)) return true;
        const Qor_ErrorCode error = Qor_Object::getLastError();
        Qor_Thread::msleep(500);
        Qor_Object::setErrorD(error, std::string());
        if (error != Qor_Error_System_Network_TimeOut) return false;
    }
    return false;
}

bool Qor_Ek1::writeRawConfig(const uint8_t* record, uint32_t size) {
    Qor_MutexLocker locker(this);
    if (size > TcpFrameSize - 10) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    pFrame(OpConfigWrite, record, size);
    return pSendFrame();
}

bool Qor_Ek1::isConfigUpToDate(bool force) {
    Qor_MutexLocker locker(this);
    if (_recordLoaded || !force) return true;
    if (!isCommunicationOpen()) return false;
    uint8_t record[RecordSize];
    if (!readRawConfig(record, RecordSize)) return false;
    if (word(record, AtSerial) + SerialOffset != getSerialNumber()) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "serial number mismatch");
        return false;
    }
    std::memcpy(_record, record, RecordSize);
    // A password edited here and not stored yet is kept over the device's.
    if (!_passwordPending) std::memcpy(_password, record + AtPassword, sizeof(_password));
    _recordLoaded = true;
    _configUpToDate = true;
    return true;
}

bool Qor_Ek1::pRecord(bool fresh) {
    if (!fresh && _recordLoaded) return true;
    uint8_t record[RecordSize];
    if (!readRawConfig(record, RecordSize)) return false;
    std::memcpy(_record, record, RecordSize);
    return true;
}

bool Qor_Ek1::checkNetworkConnection(uint64_t* elapsedUs) {
    uint8_t record[RecordSize];
    for (int attempt = 0; attempt < 5; ++attempt) {
        Qor_HighResolutionTimer timer;
        const bool ok = readRawConfig_withoutRetry(record, RecordSize);
        if (elapsedUs) *elapsedUs = timer.getElapsedMicroSeconds();
        if (ok) return true;
        if (Qor_Object::getLastError() != Qor_Error_TryAgain) return false;
    }
    return false;
}

bool Qor_Ek1::checkNetworkConnection(uint64_t& replyTimeUs) {
    return checkNetworkConnection(&replyTimeUs);
}

bool Qor_Ek1::getRtc(RtcData& data) {
    Qor_MutexLocker locker(this);
    if (!pRecord(true)) return false;
    data.seconds = static_cast<uint8_t>(word(_record, AtSeconds));
    data.minutes = static_cast<uint8_t>(word(_record, AtMinutes));
    data.hours = static_cast<uint8_t>(word(_record, AtHours));
    data.dayOfMonth = static_cast<uint8_t>(word(_record, AtDay));
    data.month = static_cast<uint8_t>(word(_record, AtMonth));
    data.year = static_cast<uint16_t>(word(_record, AtYear) + 2000);
    data.weekDay = static_cast<uint8_t>(word(_record, AtWeekDay));
    data.dayOfYear = 0;
    return true;
}

bool Qor_Ek1::setRtc(const RtcData& data) {
    Qor_MutexLocker locker(this);
    if (data.year < 2000 || data.year > 2000 + 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    if (!pRecord(false)) return false;
    uint8_t record[RecordSize];
    std::memcpy(record, _record, RecordSize);
    putWord(record, AtSeconds, data.seconds);
    putWord(record, AtMinutes, data.minutes);
    putWord(record, AtHours, data.hours);
    putWord(record, AtDay, data.dayOfMonth);
    putWord(record, AtMonth, data.month);
    putWord(record, AtYear, static_cast<uint16_t>(data.year - 2000));
    if (!writeRawConfig(record, RecordSize)) return false;
    std::memcpy(_record, record, RecordSize);
    return true;
}

bool Qor_Ek1::canModifyIpConf(uint32_t adapter) {
    if (adapter >= 1) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return isOpen();
}

bool Qor_Ek1::getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp, bool& gateway,
                                 uint32_t& dnsCount) {
    if (adapter >= 1) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    enabled = dhcp = false;
    gateway = true;
    dnsCount = 0;
    return true;
}

bool Qor_Ek1::setIpConf(uint32_t adapter, bool enabled, bool dhcp, const Qor_HostAddress& address,
                        const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                        const std::vector<uint8_t>&, const std::list<Qor_HostAddress>&) {
    if (adapter >= 1) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    {
        Qor_MutexLocker locker(this);
        if (!enabled || dhcp || !address.isIpv4() || !mask.isIpv4() || !gateway.isIpv4())
            return pNotSupported();
        uint8_t record[RecordSize];
        if (!readRawConfig(record, RecordSize)) return false;
        // The mask at 32 and the gateway at 58, as the reading side takes them.
        putAddress(record, AtAddress, address);
        putAddress(record, AtMask, mask);
        putAddress(record, AtGateway, gateway);
        if (!writeRawConfig(record, RecordSize)) return false;
        std::memcpy(_record, record, RecordSize);
        Qor_Thread::msleep(500);
        close(Qor_DeviceState_Closed, Qor_Error_NoError);
        Qor_Thread::msleep(500);
    }
    if (!pWaitRediscovery()) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "no answer after the address change");
        return false;
    }
    return open(true);
}

bool Qor_Ek1::pWaitRediscovery() {
    _discoveryReceived = false;
    for (int round = 0; round < 6 && !_discoveryReceived; ++round) {
        if (_bus) _bus->sendBroadcastPool();
        for (int wait = 0; wait < 2 && !_discoveryReceived; ++wait) Qor_Thread::msleep(250);
    }
    return _discoveryReceived;
}

bool Qor_Ek1::getIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                        Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                        std::list<Qor_HostAddress>& dns) {
    if (adapter >= 1) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    Qor_MutexLocker locker(this);
    if (!isConfigUpToDate(true)) return false;
    enabled = true;
    dhcp = false;
    address = addressAt(_record, AtAddress);
    mask = addressAt(_record, AtMask);
    gateway = addressAt(_record, AtGateway);
    mac.clear();
    dns.clear();
    return true;
}
