#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"

#include <cstring>
#include <memory>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiterBugOpCode.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "OrbDevices/Qor_FileManagedShowStore.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

Qor_FileManagerInterface* Qor_OrbNetSsaDevice::pFileManager() const {
    if (!_device || !_device->isInterfaceSupported(Qor_InterfaceType(16))) return nullptr;
    return dynamic_cast<Qor_FileManagerInterface*>(_device->getInterface(Qor_InterfaceType(16)));
}

uint64_t Qor_OrbNetSsaDevice::getHwMemorySize() {
    Qor_FileManagerInterface* manager = pFileManager();
    return manager ? manager->getMemorySize() : 0;
}

bool Qor_OrbNetSsaDevice::eraseShow() {
    return pEraseShow(_device, "Qor_OrbNetSsaDevice::eraseShow", false, true, _eraseAckTimeOutMs);
}

bool Qor_OrbNetSsaDevice::eraseShow_BugOpCode() {
    return pEraseShow(_device, "Qor_OrbNetSsaDevice::eraseShow_BugOpCode", true, false,
                      _eraseAckTimeOutMs);
}

bool Qor_OrbNetNsaDevice::eraseShow() {
    return pEraseShow(_device, "Qor_OrbNetNsaDevice::eraseShow", false, true, _eraseAckTimeOutMs);
}

bool Qor_OrbNetSsaDevice::pEraseShow(Qor_OrbNetDevice* device, const char* tag, bool bugOpCode,
                                     bool eraseFatFirst, uint64_t ackTimeOutMs) {
    if (!device) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    Qor_MutexLocker locker(device);
    if (!device->checkAll(false, false)) return false;
    if (eraseFatFirst) {
        // The FAT show folder is the library's: emptied with what it holds (a plain file
        // erase leaves a folder with files). The device's own erase follows anyway.
        Qor_OrbNetSsaDevice helper(device);
        if (Qor_FileManagerInterface* manager = helper.pFileManager())
            if (manager->isBasedOnFatFs()) (void)Qor_FileManagedShowStore::eraseShowFatFs(device);
    }
    Qor_TcpSocket* socket = device->takeTcpChannel();
    if (!socket) {
        // Another user's hold stays (63); a device without a socket is not open (12).
        if (Qor_Object::getLastError() == Qor_Error_Qor_Network_InvalidSocket)
            QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    socket->setBlocking();
    socket->setTimeOut(EraseSocketTimeOutMs);
    std::vector<uint8_t>& buffer = device->tcpSendBuffer();
    fillSendBufferFrame(buffer.data(), buffer.size(), device->getOrbNetDeviceType(), OpEraseShow);
    std::memcpy(buffer.data(), device->getKemID(), KemIdSize);
    std::unique_ptr<Qor_OrbNetAckPacketWaiter> waiter;
    if (bugOpCode)
        waiter = std::make_unique<Qor_OrbNetAckPacketWaiterBugOpCode>(OpEraseShow, buffer.data(), 9,
                                                                      9, false, device);
    else
        waiter = std::make_unique<Qor_OrbNetAckPacketWaiter>(OpEraseShow, buffer.data(), 10, 10,
                                                             true, device);
    const bool ack = device->needAck();
    if (ack && !device->addPacketWaiter(waiter.get())) {
        waiter->setStopTcpComWhenDestroyed(false);
        device->stopTcpCommunication();
        return false;
    }
    Qor_PacketWaiterRemover remover(ack ? waiter.get() : nullptr, device);
    if (!socket->sendAll(buffer.data(), static_cast<unsigned>(buffer.size()))) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (ack) device->removePacketWaiter(waiter.get());
        waiter->setStopTcpComWhenDestroyed(false);
        device->stopTcpCommunication();
        if (error == Qor_Error_Qor_DeviceDisconnected)
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    if (!ack) {
        waiter->setStopTcpComWhenDestroyed(false);
        device->stopTcpCommunication();
        Qor_Thread::msleep(100);
        return true;
    }
    const bool acknowledged = waiter->wait(ackTimeOutMs);
    if (bugOpCode) device->stopTcpCommunication();
    if (!acknowledged) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        Qor_Debug::writeErrorLine(device, tag, " receive ack failed");
        Qor_Object::setErrorD(error, std::string());
    }
    return acknowledged;
}

uint32_t Qor_OrbNetSsaDevice::writeFile_readDataFromStream(std::istream& stream, uint32_t length,
                                                           uint8_t* buffer) {
    std::memset(buffer, 0, length);
    uint32_t stored = 0;
    while (stored < length && stream.good()) {
        const int byte = stream.get();
        if (!stream.good()) break;
        buffer[stored++] = static_cast<uint8_t>(byte);
    }
    return stored;
}

Qor_WString Qor_OrbNetSsaDevice::writeProgressText(uint64_t done, uint64_t total) {
    if (total != 0) {
        const float percent = static_cast<float>(done) * 100.0f / static_cast<float>(total);
        return Qor_WString::format(L"%4.0f %%", static_cast<double>(percent));
    }
    if (done != 0) return Qor_WString(std::to_wstring(done) + L" bytes written");
    return Qor_WString();
}

void Qor_OrbNetSsaDevice::writeFile_emitWriteProgress(uint64_t done, uint64_t total) {
    Qor_FileManagerInterface* manager = pFileManager();
    if (!manager) return;
    manager->emitFileWritingProgress(_device, static_cast<uint32_t>(done),
                                     static_cast<uint32_t>(total), writeProgressText(done, total));
}
