/*
 * Provides a Drune5A that runs without hardware by keeping its record and show memory in byte
 * vectors. The constructor stores a default record with a serial number and product code, and
 * reload() copies the stored record into the live configuration. Tests change either side and
 * compare them, while the remaining overrides give fixed answers.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "OrbDevices/Drune5/Qor_Drune5A.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "Runtime/Qor_MutexLocker.h"
#include "common/OrbDevices/OrbRecordTestLeaf.h"

// A Drune5A over an in-memory device (header only, so that the fuzz target can take it too):
// the record is a byte vector read and written whole, the show memory a byte vector, the
// restart a counter.
class Drune5ATestLeaf : public OrbRecordTestLeaf<Qor_Drune5A, Qor_Drune5A::Configuration>,
                        public virtual Qor_OrbInternetInterface {
public:
    using Conf = Qor_Drune5A::Configuration;
    static constexpr uint32_t ProductCode = 0x80000000u | 55;

    // Qor_Object, Qor_OrbRtc and Qor_OrbInternetInterface are initialised here because virtual
    // bases are constructed by the most derived class.
    explicit Drune5ATestLeaf(uint16_t firmware = 0x0024, uint32_t serial = 601500)
        : Qor_Object("Drune5ATestLeaf"), Qor_OrbRtc(this), Qor_OrbInternetInterface(this) {
        Conf record = Qor_Drune5A::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = ProductCode;
        record.header.headerWord = 0xC0FFEE03;
        storeRecord(record);
        setFirmware(firmware);
        // Has to come after storeRecord(), since it reads the stored record back.
        reload();
    }
    // Marks the device as going away under its own mutex, unless that has already happened. The
    // lock is released at the end of the block, before the settings and universes are cleared, and
    // this class's members still exist at that point.
    ~Drune5ATestLeaf() override {
        Qor_Device* self = this;
        if (!self->isAboutToBeDestroyed()) {
            Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
            self->pAboutToBeDestroyed();
        }
        clearSetting();
        deleteDmxUniverses();
    }

    // Device side.
    std::vector<unsigned char> showMemory;
    int32_t showVersion = 511;
    bool reload() override { return initMemberFromConfiguration(storedRecord()); }
    // The live copy, not the stored one: a write here skips the setters, and reload() overwrites
    // it.
    Conf& record() { return _configuration; }
    using Qor_Drune5A::getSettingValue;
    using Qor_Drune5A::setSettingValue;

    bool initMemberFromConfiguration(const Conf& record) {
        _configuration = record;
        // The qualified name is essential, as an unqualified call would pick this same method and
        // recurse.
        return Qor_OrbDevice::initMemberFromConfiguration(record);
    }

    // Qor_Device
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune5A; }
    std::string getDevicePath() const override { return "test-drune5a"; }

    // Internet
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override { return Qor_HostAddress(); }
    uint16_t getInternetPort() override { return 0; }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Drune5A;
    }

    // Compiled show memory
    uint64_t getHwMemorySize() override { return 376832; }
    bool writeBinaryShow(const std::vector<unsigned char>& image) override {
        showMemory = image;
        return true;
    }
    bool readBinaryShow(std::vector<unsigned char>& image) override {
        image = showMemory;
        return true;
    }
    // Bytes past the image read as 0xFF. With a 10-byte image, reading 4 bytes at address 8 gives
    // two image bytes and two of 0xFF. Testing the address first keeps the subtraction from
    // wrapping below zero.
    bool readBinaryShow(uint64_t address, void* buffer, size_t length) override {
        std::memset(buffer, 0xFF, length);
        if (address < showMemory.size())
            std::memcpy(buffer, showMemory.data() + address,
                        std::min<size_t>(length, showMemory.size() - address));
        return true;
    }
    int32_t getShowVersionIntoDevice() override { return showVersion; }
    bool eraseShow() override { return false; }
    bool enterStandAloneMode() override { return false; }
    bool leaveStandAloneMode() override { return false; }
    bool isInStandAloneMode() override { return false; }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
};
