#include "OrbDevices/OrbNet/Device/Qor_OrbNetCsaDevice.h"

#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

void Qor_OrbNetCsaDevice::pEmitProgress(bool write, uint32_t step, uint32_t steps,
                                        const Qor_WString& text) {
    // The model is this object seen as its computed stand-alone interface; its show listeners
    // hear the transfer.
    auto* face = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(this);
    if (!face) return;
    const Qor_Device* device = _device;
    write ? face->emitWritingProgress(device, step, steps, text)
          : face->emitReadingProgress(device, step, steps, text);
}

bool Qor_OrbNetCsaDevice::writeChunk(Qor_TcpSocket* socket, const uint8_t* data, uint64_t address,
                                     uint64_t length) {
    const TcpWriteShow request(_device->getOrbNetDeviceType(), _device->getStamp(), address, data,
                               static_cast<size_t>(length));
    std::vector<uint8_t> reply;
    return _device->exchangeStatusRequest(socket, request, sizeof(request), reply);
}

bool Qor_OrbNetCsaDevice::readChunk(Qor_TcpSocket* socket, uint8_t* data, uint64_t address,
                                    uint64_t length) {
    uint64_t done = 0;
    while (done < length) {
        const auto wanted = static_cast<uint16_t>(length - done);
        const TcpReadShow request(_device->getOrbNetDeviceType(), _device->getStamp(),
                                  address + done, wanted);
        std::vector<uint8_t> reply;
        if (!_device->exchangeStatusRequest(socket, request, sizeof(request), reply)) return false;
        TcpReadShowReply head;
        std::vector<uint8_t> bytes;
        if (!TcpReadShowReply::readData(reply.data(), reply.size(), wanted, head, bytes))
            return false;
        if (bytes.empty()) {
            // A device that keeps answering nothing would loop for ever.
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "empty show chunk");
            return false;
        }
        std::memcpy(data + done, bytes.data(), bytes.size());
        done += bytes.size();
    }
    return true;
}

bool Qor_OrbNetCsaDevice::pTransfer(uint8_t* data, size_t length, uint64_t address, bool write) {
    if (!_device->checkAll(false, false)) return false;
    Qor_TcpSocket* socket = _device->takeTcpChannel();
    if (!socket) {
        // Another user's hold stays (63); a device without a socket is not open (12).
        if (Qor_Object::getLastError() == Qor_Error_Qor_Network_InvalidSocket)
            QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (write && length != 0) {
        if (auto* face = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(this))
            face->noteShowMemoryReached();
    }
    const Qor_WString text(write ? L"Writing Flash" : L"Reading Flash");
    const auto steps = static_cast<uint32_t>(length / MaxChunkSize);
    auto chunk = [&](size_t offset, size_t size) {
        return write ? writeChunk(socket, data + offset, address + offset, size)
                     : readChunk(socket, data + offset, address + offset, size);
    };
    for (uint32_t step = 0; step < steps; ++step) {
        pEmitProgress(write, step, steps, text);
        if (!chunk(static_cast<size_t>(step) * MaxChunkSize, MaxChunkSize)) {
            _device->stopTcpCommunication();
            return false;
        }
    }
    pEmitProgress(write, steps, steps, text);
    const size_t rest = length % MaxChunkSize;
    if (rest && !chunk(static_cast<size_t>(steps) * MaxChunkSize, rest)) {
        _device->stopTcpCommunication();
        return false;
    }
    _device->stopTcpCommunication();
    return true;
}

bool Qor_OrbNetCsaDevice::writeFlashShow(const uint8_t* data, size_t length, uint64_t address) {
    return pTransfer(const_cast<uint8_t*>(data), length, address, true);
}

bool Qor_OrbNetCsaDevice::readFlashShow(uint8_t* data, size_t length, uint64_t address) {
    Qor_MutexLocker locker(_device);
    return pTransfer(data, length, address, false);
}

bool Qor_OrbNetCsaDevice::readBinaryShow(uint64_t address, void* buffer, size_t length) {
    return readFlashShow(static_cast<uint8_t*>(buffer), length, address);
}

bool Qor_OrbNetCsaDevice::writeBinaryShow(const std::vector<uint8_t>& image) {
    Qor_MutexLocker locker(_device);
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, std::string());
        return false;
    }
    return writeFlashShow(image.data(), image.size(), 0);
}

uint32_t Qor_OrbNetCsaDevice::getShowVersionIntoDevice() {
    uint8_t version = 0;
    if (!readBinaryShow(0, &version, 1)) return 0;
    switch (version) {
        case 2:
            return 258;
        case 3:
            return 259;
        case 250:
            return 506;
        case 255:
            return 511;
        default:
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            return 0;
    }
}

bool Qor_OrbNetCsaDevice::readBinaryShow(std::vector<uint8_t>& image) {
    const uint32_t version = getShowVersionIntoDevice();
    if (version == 258) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (version == 506) {
        QOR_SET_ERROR(Qor_Error_Qor_BadShowVersion, std::string());
        return false;
    }
    if (version != 259) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                      "This show version is currently not supported by this software");
        return false;
    }
    if (!_device->checkAll(false, false)) return false;
    uint8_t sizeBytes[4] = {};
    if (!readFlashShow(sizeBytes, sizeof(sizeBytes), 4)) return false;
    const uint32_t size =
        static_cast<uint32_t>(sizeBytes[0]) | (static_cast<uint32_t>(sizeBytes[1]) << 8) |
        (static_cast<uint32_t>(sizeBytes[2]) << 16) | (static_cast<uint32_t>(sizeBytes[3]) << 24);
    // The memory size is only what the device's record says: it bounds no allocation alone.
    if (_memorySize < size || size > Qor_CsaForCsaDevices::MaxShowBytes) {
        QOR_SET_ERROR(Qor_Error_UnknownError, "Show seems corrupted");
        return false;
    }
    image.resize(size);
    return readFlashShow(image.data(), image.size(), 0);
}
