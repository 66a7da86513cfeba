// Production firmware through the device's bootloader: from the tool's builder, from a
// checked token, or from a token the server makes for the device.
#include <ostream>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"

namespace {
// The bootloader of a device: the device itself when it is in bootloader mode, else a
// device object of its own made for the write. Leaving removes the producer's listener
// before that object goes, since the interface belongs to it.
class BootloaderAccess {
public:
    BootloaderAccess(Qor_OrbDeviceProducer& producer, Qor_Device* device, const char* openFailed)
        : _producer(producer) {
        if (!device) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "No device");
            return;
        }
        _device = device;
        if (device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement)) {
            auto* firmware = dynamic_cast<Qor_FirmwareManagementInterface*>(
                device->getInterface(Qor_InterfaceType_FirmwareManagement));
            _created = firmware ? firmware->enterBootloaderModeAndGetDevice(true) : nullptr;
            _device = _created;
            if (!_device) return;
            if (!_device->open(true)) {
                Qor_Object::Qor_StaticErrorStream("Qor_OrbDeviceProducer")
                    << openFailed << std::endl;
                _device = nullptr;
                return;
            }
        }
        if (_device->isInterfaceSupported(Qor_InterfaceType_Bootloader))
            _bootloader = dynamic_cast<Qor_BootloaderInterface*>(
                _device->getInterface(Qor_InterfaceType_Bootloader));
    }
    ~BootloaderAccess() {
        if (_listening) _bootloader->removeCallBackOnProgress(&_producer);
        if (_created) {
            _created->close(Qor_DeviceState_Closed, Qor_Error_NoError);
            Qor_Device::DeleteDeviceAndNull(_created);
        }
    }
    BootloaderAccess(const BootloaderAccess&) = delete;
    BootloaderAccess& operator=(const BootloaderAccess&) = delete;

    Qor_BootloaderInterface* get() const { return _bootloader; }
    Qor_Device* device() const { return _device; }
    void listen() {
        _bootloader->addCallBackOnProgress(&_producer);
        _listening = true;
    }

private:
    Qor_OrbDeviceProducer& _producer;
    Qor_Device* _device = nullptr;
    Qor_Device* _created = nullptr;
    Qor_BootloaderInterface* _bootloader = nullptr;
    bool _listening = false;
};

std::ostream& errorStream() { return Qor_Object::Qor_StaticErrorStream("Qor_OrbDeviceProducer"); }

// The transfer, "Production DONE" and the restart into the application.
bool writeAndExit(Qor_OrbDeviceProducer& producer, Qor_BootloaderInterface& bootloader,
                  const std::vector<uint8_t>& keyBlock, const std::vector<uint8_t>& image,
                  size_t keySize) {
    // The bootloader reads its key size from the block: a shorter block is padded.
    std::vector<uint8_t> key(keyBlock);
    if (key.size() < keySize) key.resize(keySize, 0);
    if (!bootloader.writeFlashProductionBuffer(key.data(), image)) {
        errorStream() << "Error during writeFlashProductionBuffer" << std::endl;
        return false;
    }
    producer.emitProducerProgress(&producer, 1, 1, Qor_WString(L"Production DONE"), false);
    if (!bootloader.exitBootloaderMode(true)) {
        errorStream() << "Error during exitBootloaderMode" << std::endl;
        return false;
    }
    return true;
}

// The largest key block a bootloader reads (the RSA one).
constexpr size_t kLargestKeyBlock = 128;
}  // namespace

bool Qor_OrbDeviceProducer::writeFirmwareProduction(Qor_Device* device, IFirmwareBuilder* builder,
                                                    uint32_t serial, uint32_t productionCode,
                                                    bool option) {
    if (!builder) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No firmware builder");
        return false;
    }
    emitProducerProgress(this, 0, 1, Qor_WString(L"Writing Firmware"), false);
    BootloaderAccess access(*this, device,
                            "[Qor_OrbDeviceProducer::writeFirmwareProduction] "
                            "bootloaderDevice->open() failed");
    Qor_BootloaderInterface* bootloader = access.get();
    if (!bootloader) return false;
    _serialNumber = serial;
    access.listen();
    if (!bootloader->getHardwareUID(_hardwareUid)) return false;
    _componentUids = bootloader->getHwUids();
    _hwUidsJson = bootloader->getHwUidsJson();
    _productionImage.clear();
    _productionKeyBlock.clear();
    if (!builder->build(_productionImage, _productionKeyBlock, serial, productionCode,
                        _componentUids, bootloader->getDeviceBlVersion(), option))
        return false;
    return writeAndExit(*this, *bootloader, _productionKeyBlock, _productionImage,
                        kLargestKeyBlock);
}

bool Qor_OrbDeviceProducer::writeFirmwareProduction(Qor_Device* device, const Qor_String& token) {
    emitProducerProgress(this, 0, 1, Qor_WString(L"Writing Firmware"), false);
    BootloaderAccess access(*this, device,
                            "[Qor_OrbDeviceProducer::writeFirmwareProductionbootloaderDevice->"
                            "open() failed");
    Qor_BootloaderInterface* bootloader = access.get();
    if (!bootloader) return false;
    access.listen();
    if (!bootloader->getHardwareUID(_hardwareUid)) return false;
    Token head;
    if (!extractFirmwareToken(token, head, _productionKeyBlock, _productionImage)) return false;
    uint8_t digest[32];
    hashFirmware(_productionImage, _productionKeyBlock, digest);
    if (!checkToken(head, _hardwareUid, digest)) return false;
    return writeAndExit(*this, *bootloader, _productionKeyBlock, _productionImage,
                        kLargestKeyBlock);
}

bool Qor_OrbDeviceProducer::writeFirmwareProductionFromQuintrel(Qor_Device* device, uint32_t serial,
                                                                Qor_ProductCode productCode,
                                                                const Qor_WString& comment,
                                                                bool configurationSectorOnly) {
    BootloaderAccess access(*this, device,
                            "[Qor_OrbDeviceProducer::writeFirmwareProductionFromQuintrel]"
                            "bootloaderDevice->open() failed");
    Qor_BootloaderInterface* bootloader = access.get();
    if (!bootloader) return false;
    _serialNumber = serial;
    emitProducerProgress(this, 0, 0, Qor_WString(L"Downloading Firmware From Server"), false);
    if (!bootloader->getHardwareUID(_hardwareUid)) return false;
    _componentUids = bootloader->getHwUids();
    _hwUidsJson = bootloader->getHwUidsJson();
    Qor_String token;
    if (!getFirmwareToken(token, serial, productCode, getProducedDeviceTypeId(), _hwUidsJson,
                          comment, bootloader->getDeviceBlVersion(), configurationSectorOnly))
        return false;
    return writeFirmwareProduction(access.device(), token);
}

Qor_Device* Qor_OrbDeviceProducer::getProducedDevice(uint32_t timeoutMs, bool lockDevice) {
    const Qor_String uid = getProducedDeviceUID(_serialNumber);
    emitProducerProgress(this, 0, 0, Qor_WString(L"Waiting for the device to restart"), false);
    return Qor_Qorstack::getInstance()->waitForDeviceWithUID(uid, timeoutMs, true, lockDevice);
}
