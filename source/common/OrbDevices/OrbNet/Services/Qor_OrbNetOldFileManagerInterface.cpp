#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"

#include <algorithm>
#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiterBugOpCode.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetStorageChannel.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

namespace {

using C = Qor_OrbNetConstant;

// The acknowledgement of the current layout: family id, opcode 32 in two bytes, four
// zero bytes; the older firmware's head is the family id and a one-byte 32.
std::vector<uint8_t> expectedAck(const Qor_OrbNetDevice* device, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    if (device) std::memcpy(bytes.data(), device->getKemID(), C::KemIdSize);
    bytes[C::KemIdSize] = static_cast<uint8_t>(C::OpFileAck);
    return bytes;
}
constexpr size_t CurrentAckSize = 14;
constexpr size_t OldHeadSize = C::KemIdSize + 1;

// A wait that ran out is the device not answering: 34, as a refused one.
bool noAnswer(const char* what) {
    if (Qor_Object::getLastError() == Qor_Error_Qor_TimeOut ||
        Qor_Object::getLastError() == Qor_Error_Qor_CommunicationError)
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, what);
    return false;
}

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Where the answer's flag lies: after the name, in either layout.
constexpr size_t CurrentFlagAt = sizeof(C::Header) + C::KemFileChunk::NameSize;
constexpr size_t OldFlagAt = OldHeadSize + C::KemFileChunk::NameSize;

}  // namespace

Qor_OrbNetOldFileManagerInterface::Qor_OrbNetOldFileManagerInterface(
    Qor_OrbNetSsaDevice* standAlone, Qor_OrbNetDevice* device)
    : Qor_OrbNetOldFileManagerInterface(false, true, true, standAlone, device) {}

Qor_OrbNetOldFileManagerInterface::Qor_OrbNetOldFileManagerInterface(
    bool oldFirmware, bool canFormat, bool eraseFileSupported, Qor_OrbNetSsaDevice* standAlone,
    Qor_OrbNetDevice* device)
    : Qor_FileManagerInterface(eraseFileSupported, NetPackets),
      _device(device),
      _standAlone(standAlone),
      _canFormat(canFormat),
      _oldFirmware(oldFirmware),
      _ackWaiter(new Qor_OrbNetAckPacketWaiter(OpFileAck, expectedAck(device, CurrentAckSize),
                                               CurrentAckSize, CurrentAckSize, false, device)) {}

Qor_OrbNetOldFileManagerInterface::~Qor_OrbNetOldFileManagerInterface() { delete _ackWaiter; }

uint64_t Qor_OrbNetOldFileManagerInterface::getMemorySize() {
    const uint64_t size = _standAlone ? _standAlone->getStoredMemorySize() : 0;
    if (size == 0) QOR_SET_ERROR(Qor_Error_Qor_NullMemorySize, std::string());
    return size;
}

uint64_t Qor_OrbNetOldFileManagerInterface::getFreeBytesCount(bool* ok) {
    if (ok) *ok = false;
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

bool Qor_OrbNetOldFileManagerInterface::pPrepare(const std::string& fileName, size_t maxName,
                                                 const char* operation) {
    if (!_device) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string(operation) + ": no device");
        return false;
    }
    if (getMemorySize() == 0) return false;
    if (fileName.size() > maxName) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string(operation) + ": file name of " +
                                                std::to_string(fileName.size()) + " characters");
        return false;
    }
    return true;
}

bool Qor_OrbNetOldFileManagerInterface::writeFile(const std::string& fileName, std::istream& stream,
                                                  uint64_t totalSize) {
    if (!pPrepare(fileName, KemFileChunk::NameSize, "writeFile")) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    emitFileWritingProgress(_device, 0, 0,
                            Qor_WString(L"Opening file " + wide(fileName) + L" for writing"));
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return false;
    channel.socket()->setBlocking();
    channel.socket()->setTimeOut(Timeout);
    const bool written = _oldFirmware ? pWriteOld(channel, fileName, stream, totalSize)
                                      : pWriteCurrent(channel, fileName, stream, totalSize);
    return written;
}

bool Qor_OrbNetOldFileManagerInterface::pWriteCurrent(Qor_OrbNetStorageChannel& channel,
                                                      const std::string& fileName,
                                                      std::istream& stream, uint64_t totalSize) {
    const NetDeviceType type = _device->getOrbNetDeviceType();
    uint8_t chunk[MaxChunkSize];
    KemFileChunk packet;
    uint64_t sent = 0;
    // The first packet opens the file even when the stream is empty.
    for (unsigned k = 0; k == 0 || stream.good(); ++k) {
        const uint32_t count =
            Qor_OrbNetSsaDevice::writeFile_readDataFromStream(stream, MaxChunkSize, chunk);
        if (k > 0 && count == 0) break;
        if (!packet.fill(type, OpWriteFileChunk, fileName, KemFileChunk::writeMarker(k), chunk,
                         count))
            return false;
        sent += count;
        emitFileWritingProgress(_device, static_cast<uint32_t>(sent),
                                static_cast<uint32_t>(totalSize),
                                Qor_OrbNetSsaDevice::writeProgressText(sent, totalSize));
        _ackWaiter->reset();
        if (!channel.exchange(*_ackWaiter, &packet, sizeof(packet), Timeout, false))
            return noAnswer("file packet not acknowledged");
    }
    emitFileWritingProgress(_device, 0, 0, Qor_WString(L"Closing file " + wide(fileName)));
    packet.fill(type, OpWriteFileChunk, fileName, KemFileChunk::CloseMarker, nullptr, 0);
    if (!_device->needAck()) {
        if (!channel.send(&packet, sizeof(packet), false)) return false;
        Qor_Thread::msleep(ClosePauseMs);
        return true;
    }
    // An unanswered close leaves the file open on the device: the write failed.
    _ackWaiter->reset();
    if (!channel.exchange(*_ackWaiter, &packet, sizeof(packet), Timeout, false))
        return noAnswer("closing packet not acknowledged");
    return true;
}

bool Qor_OrbNetOldFileManagerInterface::pWriteOld(Qor_OrbNetStorageChannel& channel,
                                                  const std::string& fileName, std::istream& stream,
                                                  uint64_t totalSize) {
    const NetDeviceType type = _device->getOrbNetDeviceType();
    const std::vector<uint8_t> expected = expectedAck(_device, OldHeadSize);
    std::vector<uint8_t>& buffer = _device->tcpSendBuffer();
    KemFileChunkBugOpCode packet;
    if (buffer.size() < sizeof(packet)) buffer.resize(sizeof(packet), 0);
    std::fill(buffer.begin(), buffer.end(), 0);
    uint8_t chunk[MaxChunkSize];
    uint64_t sent = 0;
    for (unsigned j = 0; stream.good(); ++j) {
        const uint32_t count =
            Qor_OrbNetSsaDevice::writeFile_readDataFromStream(stream, MaxChunkSize, chunk);
        if (count == 0) break;
        if (!packet.fill(type, static_cast<uint8_t>(OpWriteFileChunk), fileName,
                         KemFileChunk::writeMarker(j), chunk, count))
            return false;
        std::memcpy(buffer.data(), &packet, sizeof(packet));
        sent += count;
        emitFileWritingProgress(_device, static_cast<uint32_t>(sent),
                                static_cast<uint32_t>(totalSize),
                                Qor_OrbNetSsaDevice::writeProgressText(sent, totalSize));
        bool acknowledged = false;
        for (unsigned attempt = 0; attempt <= OldFirmwareResends && !acknowledged; ++attempt) {
            Qor_OrbNetAckPacketWaiterBugOpCode waiter(static_cast<uint8_t>(OpFileAck), expected,
                                                      OldHeadSize, sizeof(packet), false, _device);
            acknowledged = channel.exchange(waiter, buffer.data(), buffer.size(),
                                            _oldFirmwareAckTimeOutMs, false, true);
            if (!acknowledged && !channel.isOpen()) return false;
        }
        if (!acknowledged) {
            channel.release();
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "file packet not acknowledged");
            return false;
        }
    }
    emitFileWritingProgress(_device, 0, 0, Qor_WString(L"Closing file " + wide(fileName)));
    packet.fill(type, static_cast<uint8_t>(OpWriteFileChunk), fileName, KemFileChunk::CloseMarker,
                nullptr, 0);
    std::fill(buffer.begin(), buffer.end(), 0);
    std::memcpy(buffer.data(), &packet, sizeof(packet));
    if (!_device->needAck()) return channel.send(buffer.data(), buffer.size(), false);
    Qor_OrbNetAckPacketWaiterBugOpCode waiter(static_cast<uint8_t>(OpFileAck), expected,
                                              OldHeadSize, sizeof(packet), false, _device);
    if (!channel.exchange(waiter, buffer.data(), buffer.size(), Timeout, false))
        return noAnswer("closing packet not acknowledged");
    return true;
}

bool Qor_OrbNetOldFileManagerInterface::pReadPacket(Qor_OrbNetStorageChannel& channel,
                                                    std::vector<uint8_t>& data, uint8_t& flag) {
    std::vector<uint8_t>& buffer = _device->tcpSendBuffer();
    bool answered = false;
    std::vector<uint8_t> reply;
    if (_oldFirmware) {
        Qor_OrbNetAckPacketWaiterBugOpCode waiter(static_cast<uint8_t>(OpFileAck),
                                                  expectedAck(_device, OldHeadSize), OldHeadSize,
                                                  sizeof(KemFileChunkBugOpCode), false, _device);
        answered = channel.exchange(waiter, buffer.data(), buffer.size(), Timeout, false);
        reply = waiter.getData();
    } else {
        Qor_OrbNetAckPacketWaiter waiter(OpFileAck, expectedAck(_device, sizeof(Header)),
                                         sizeof(Header), sizeof(KemFileChunk), false, _device);
        answered = channel.exchange(waiter, buffer.data(), buffer.size(), Timeout, false);
        reply = waiter.getData();
    }
    if (!answered) return noAnswer("no file packet");
    if (readFilePacket(reply.data(), reply.size(), _oldFirmware, data, flag)) return true;
    channel.release();
    return false;
}

bool Qor_OrbNetOldFileManagerInterface::readFilePacket(const uint8_t* data, size_t size,
                                                       bool oldLayout,
                                                       std::vector<uint8_t>& content,
                                                       uint8_t& flag) {
    content.clear();
    const size_t flagAt = oldLayout ? OldFlagAt : CurrentFlagAt;
    if (!data || size <= flagAt) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "short file packet");
        return false;
    }
    flag = data[flagAt];
    return oldLayout ? KemFileChunkBugOpCode::readData(data, size, content)
                     : KemFileChunk::readData(data, size, content);
}

void Qor_OrbNetOldFileManagerInterface::pReadingProgress(bool toStandAlone, uint32_t step,
                                                         uint32_t steps, const std::wstring& text) {
    if (!toStandAlone) {
        emitFileReadingProgress(_device, step, steps, Qor_WString(text));
        return;
    }
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_DmxComputedStandAlone, Qor_InterfaceType_DmxSampledStandAlone}) {
        if (!_device->isInterfaceSupported(type)) continue;
        if (auto* standAlone =
                dynamic_cast<Qor_DmxComputedStandAloneInterface*>(_device->getInterface(type))) {
            standAlone->emitReadingProgress(_device, step, steps, Qor_WString(text));
            return;
        }
    }
}

bool Qor_OrbNetOldFileManagerInterface::readFile(const std::string& fileName,
                                                 std::vector<unsigned char>& content,
                                                 bool emitProgress) {
    if (!pPrepare(fileName, KemFileChunk::NameSize - 1, "readFile")) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    const std::wstring name = wide(fileName);
    if (emitProgress) pReadingProgress(false, 0, 0, L"Opening file " + name + L" for reading");
    content.clear();
    std::vector<uint8_t>& buffer = _device->tcpSendBuffer();
    if (buffer.size() < sizeof(KemFileChunk)) buffer.resize(sizeof(KemFileChunk), 0);
    std::fill(buffer.begin(), buffer.end(), 0);
    const NetDeviceType type = _device->getOrbNetDeviceType();
    // The request's flag: 0 opens the file, 1 asks for the next packet.
    auto setRequest = [&](uint8_t flag) {
        if (_oldFirmware) {
            KemFileChunkBugOpCode request;
            request.fill(type, static_cast<uint8_t>(OpReadFileChunk), fileName, flag, nullptr, 0);
            std::memcpy(buffer.data(), &request, sizeof(request));
        } else {
            KemFileChunk request;
            request.fill(type, OpReadFileChunk, fileName, flag, nullptr, 0);
            std::memcpy(buffer.data(), &request, sizeof(request));
        }
    };
    setRequest(0);
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return false;
    channel.socket()->setBlocking();
    channel.socket()->setTimeOut(Timeout);
    std::vector<uint8_t> data;
    uint8_t flag = 0;
    if (!pReadPacket(channel, data, flag)) return false;
    if (flag == 0) {
        QOR_SET_ERROR(Qor_Error_FileDoesNotExist, fileName);
        return false;
    }
    content.assign(data.begin(), data.end());
    const std::wstring bytesWord = _oldFirmware ? L"bytes)" : L"Bytes)";
    // Only a full first packet may have more behind it; the device's flag ends the file.
    bool more = data.size() == MaxChunkSize && flag == 1;
    if (more) setRequest(1);
    while (more) {
        if (!pReadPacket(channel, data, flag)) {
            content.clear();
            return false;
        }
        if (content.size() + data.size() > MaxReadFileSize) {
            content.clear();
            return refuseOversizedRead(fileName);
        }
        content.insert(content.end(), data.begin(), data.end());
        const uint32_t soFar = static_cast<uint32_t>(content.size());
        if (emitProgress) {
            pReadingProgress(
                true, soFar, 0,
                L"Reading file " + name + L" in progress. (" + std::to_wstring(soFar) + bytesWord);
            pReadingProgress(false, soFar, 0, L"Reading file " + name);
        }
        more = flag == 1;
    }
    if (emitProgress) {
        const uint32_t total = static_cast<uint32_t>(content.size());
        pReadingProgress(true, total, total, L"Read file " + name + L" DONE");
        pReadingProgress(false, total, 0, L"Reading file " + name);
    }
    return true;
}

bool Qor_OrbNetOldFileManagerInterface::pSingleCommand(const StampedHeader& request, size_t size) {
    Qor_MutexLocker locker(_device);
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return false;
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, _device);
    if (!channel.exchange(waiter, &request, size, Timeout, false))
        return noAnswer("no reply to the file command");
    TcpStatusReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    return checkStatus(reply.status);
}

bool Qor_OrbNetOldFileManagerInterface::eraseFile(const std::string& fileName) {
    if (!isEraseFileSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!pPrepare(fileName, sizeof(TcpEraseFile::name) - 1, "eraseFile")) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    const TcpEraseFile request(_device->getOrbNetDeviceType(), _device->getStamp(), fileName);
    return pSingleCommand(request, sizeof(request));
}

bool Qor_OrbNetOldFileManagerInterface::formatMemory() {
    if (!canFormatMemory()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!pPrepare(std::string(), 0, "formatMemory")) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    const TcpFormatSdCard request(_device->getOrbNetDeviceType(), _device->getStamp());
    return pSingleCommand(request, sizeof(request));
}
