#include "OrbDevices/OrbNet/Services/Qor_OrbNetEsp82xx.h"

#include <algorithm>
#include <cstdio>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetAt.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

constexpr uint32_t CommandTimeOutMs = 5000;
constexpr uint32_t CountWaitMs = 15000;
constexpr uint32_t RecordWaitMs = 2000;
constexpr uint32_t RecordPauseMs = 20;

}  // namespace

Qor_OrbNetEsp82xx::Qor_OrbNetEsp82xx(Qor_OrbNetDevice* device, Qor_OrbNetAt* at)
    : Qor_Object("Qor_OrbNetEsp82xx"), _espDevice(device), _netAt(at) {
    attachReplies();
}

Qor_OrbNetEsp82xx::~Qor_OrbNetEsp82xx() { detachReplies(); }

uint32_t Qor_OrbNetEsp82xx::getWifiAdapterType() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "adapter type not readable over the network");
    return 0;
}

bool Qor_OrbNetEsp82xx::getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) {
    if (!_espDevice || !_espDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    status = Qor_EthernetInterface::NetworkStatus_Ready;
    return true;
}

bool Qor_OrbNetEsp82xx::getNetworkStatusPartiallyOpened(
    Qor_EthernetInterface::NetworkStatus& status) {
    return getNetworkStatus(status);
}

void Qor_OrbNetEsp82xx::pForwardingOff() {
    // The failure that ended the listing stays the caller's error.
    const Qor_ErrorCode error = Qor_Object::getLastError();
    const std::string description = Qor_Object::getLastErrorDescription();
    _netAt->pEnableAtForwarding(false);
    Qor_Object::setErrorD(error, description);
}

bool Qor_OrbNetEsp82xx::pFail(Qor_ErrorCode code, const std::string& reply) {
    Qor_Debug::writeErrorLine(this, "Qor_OrbNetEsp82xx::STA_getListAccessPoint",
                              "unreadable module answer: " + escapeForLog(reply));
    QOR_SET_ERROR(code, std::string());
    pForwardingOff();
    return false;
}

bool Qor_OrbNetEsp82xx::pExchange(const std::string& command, uint32_t waitMs) {
    // Any complete answer ends the wait: the device forwards only the module's answer to this
    // one command, and an "ERROR" line carries no record prefix.
    initWaitReply();
    if (!_at->sendAtCommand(command, CommandTimeOutMs)) {
        abortWaitReply();
        pForwardingOff();
        return false;
    }
    if (!waitAtReply(waitMs)) {
        pForwardingOff();
        return false;
    }
    if (getAtError() != Qor_Error_NoError) {
        catchAtError();
        pForwardingOff();
        return false;
    }
    return true;
}

bool Qor_OrbNetEsp82xx::STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) {
    accessPoints.clear();
    if (!_espDevice || !_netAt) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_MutexLocker locker(_espDevice);
    if (!_espDevice->checkAll(false, false) || !checkEsp82xx()) return false;
    if (!isVornApXCommandSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no access-point listing in the module");
        return false;
    }
    if (!_netAt->pEnableAtForwarding(true)) return false;

    if (!pExchange(VORN_APL_Exec_Pattern, CountWaitMs)) return false;
    std::string reply = getReply();
    size_t cursor = 0;
    uint32_t count = 0;
    if (!parseVornAplReply(reply, count, cursor) || !parseOkResponse(cursor, reply) ||
        count > MaxAccessPoints)
        return pFail(Qor_Error_DEVICE_InternalError, reply);

    std::vector<SortableByRssiAp> found;
    for (uint32_t index = 0; index < count; ++index) {
        char command[32];
        std::snprintf(command, sizeof(command), VORN_APG_Setup_Pattern, index);
        if (!pExchange(command, RecordWaitMs)) return false;
        reply = getReply();
        cursor = 0;
        WifiAP record;
        if (!parseVornApgReply(reply, record, cursor) || !parseOkResponse(cursor, reply))
            return pFail(Qor_Error_DEVICE_InternalError, reply);
        found.emplace_back(record);
        Qor_Thread::msleep(RecordPauseMs);
    }
    std::stable_sort(found.begin(), found.end());
    for (const SortableByRssiAp& record : found) accessPoints.push_back(record.toBase());

    if (!_netAt->pEnableAtForwarding(true)) return false;
    initWaitReply();
    if (!_at->sendAtCommand(std::string(VORN_APF_Exec_Pattern), CommandTimeOutMs)) return false;
    if (!waitAtReply(RecordWaitMs) || getAtError() != Qor_Error_NoError) {
        catchAtError();
        pForwardingOff();
        return false;
    }
    _netAt->pEnableAtForwarding(false);
    return true;
}
