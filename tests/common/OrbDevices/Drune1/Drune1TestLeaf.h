/*
 * Runs a Drune 1 model without hardware, by supplying the device side that the model reads and
 * writes. The constructor puts a record into the in-memory store and then loads it through
 * reload(), the same path a test takes after altering the stored bytes. The conf.ini travels
 * separately, through the file manager interface that the drive member provides. Network and show
 * operations are fixed stubs, there only to make the class concrete.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/Drune1/Qor_Drune1A.h"
#include "OrbDevices/Drune1/Qor_Drune1B.h"
#include "OrbDevices/Qor_FirmwareChannelTable.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_MutexLocker.h"
#include "common/OrbDevices/Drune3/Drune3ATestLeaf.h"
#include "common/OrbDevices/OrbRecordTestLeaf.h"

// A Drune 1 model with the firmware bounds the in-memory device part asks for.
template <typename Model>
class Drune1TestModel : public Model,
                        public virtual Qor_OrbRtc,
                        public virtual Qor_OrbEthernetInterface {
public:
    using Entry = Qor_FirmwareChannelEntry;
    static constexpr uint32_t FirmwareVersionMin = 0x0100;
    static constexpr uint32_t FirmwareVersionMax = 0x0200;
    static const Entry* entry(Qor_FirmwareChannel) { return nullptr; }
};

// A Drune 1 model over an in-memory device (header only, so that the fuzz target can take it
// too): the record is a byte vector, the drive a map, the bus and firmware members.
template <typename Model>
class Drune1TestLeafOf
    : public OrbRecordTestLeaf<Drune1TestModel<Model>, typename Model::Configuration> {
public:
    using Conf = typename Model::Configuration;
    static constexpr uint32_t ProductCode = 0x80000000u | 2;

    // The virtual bases are initialised here because C++ leaves that to the most derived class; a
    // class derived from this leaf has to repeat the list. The order in the body matters: the
    // record and the firmware version are in place before reload() reads the record back. For
    // Qor_Drune1A the default serial comes out as 1001, which the tests rely on.
    explicit Drune1TestLeafOf(Qor_BusType busType = Qor_BusType_OrbUsb,
                              uint32_t serial = Model::SerialMin + 1000, uint16_t firmware = 0x0150)
        : Qor_Object("Drune1TestLeaf"),
          Qor_SsaSpecificationTemplate<Model>(static_cast<Qor_OrbDevice*>(this)),
          Qor_OrbRtc(this),
          Qor_OrbEthernetInterface(this),
          bus(busType) {
        Conf record = Model::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = ProductCode;
        record.header.headerWord = 0xC0FFEE01;
        this->storeRecord(record);
        this->setFirmware(firmware);
        reload();
    }
    // The teardown runs in the destructor body, while the drive and the base classes still exist.
    // The device is announced as going away under its mutex, unless that was done before, and the
    // lock is released at the end of the block, before the settings and universes are removed.
    ~Drune1TestLeafOf() override {
        Qor_Device* self = this;
        if (!self->isAboutToBeDestroyed()) {
            Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
            self->pAboutToBeDestroyed();
        }
        this->clearSetting();
        this->deleteDmxUniverses();
    }

    // Device side.
    Drune3ATestFiles drive;
    bool withDrive = true;
    Qor_BusType bus;

    bool reload() override { return this->initMemberFromConfiguration(this->storedRecord()); }
    // Returns the drive's own bytes, so a test can plant a file as well as inspect one. Indexing
    // the map creates an empty entry if the path has none, so even a look can add a file.
    std::vector<uint8_t>& storedConfIni() { return drive.files[Qor_Drune1::CONF_INIT_PATH]; }
    using Model::getSettingValue;
    using Model::setSettingValue;

    // Qor_Device
    using Model::getInterface;
    // With withDrive off this yields null and isInterfaceSupported() answers false; the two have
    // to agree, or the model would be promised a drive that it cannot get. The using declaration
    // keeps the model's other overloads from being hidden by this one.
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_FileManager)
            return withDrive ? static_cast<Qor_FileManagerInterface*>(&drive) : nullptr;
        return Qor_OrbDmxDevice::getInterface(type);
    }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        if (type == Qor_InterfaceType_FileManager) return withDrive;
        return Qor_OrbDmxDevice::isInterfaceSupported(type);
    }
    Qor_BusType getOwnerBusType() const override { return bus; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Unknown; }
    std::string getDevicePath() const override { return "test-drune1"; }

    // Ethernet
    Qor_HostAddress getLocalNetworkAddress() override { return Qor_HostAddress(); }
    Qor_HostAddress getNetworkMask() override { return Qor_HostAddress(); }
    bool getMac(std::vector<uint8_t>&) override { return false; }
    bool getMac(uint32_t, std::vector<uint8_t>&) override { return false; }
    bool checkNetworkConnection(uint64_t&) override { return false; }
    bool isDhcpReleaseSupported() override { return false; }
    int32_t getNetworkAdapterId() override { return 0; }
    bool isDnsSupported() override { return false; }

    // Stand-alone show
    uint64_t getHwMemorySize() override { return 0; }
    using Qor_DmxSampledStandAloneInterface::writeShow;
    // Show operations report failure and the hardware memory size is 0, so a test that needs a
    // stored show has to override these.
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
    bool writeShow(Qor_SsaShow&, const std::string&, bool) override { return false; }
    bool readShowMap(std::vector<unsigned char>&) override { return false; }
    bool readProjectFile(const std::string&, std::vector<unsigned char>&,
                         const std::string&) override {
        return false;
    }
    bool eraseShow() override { return false; }
    bool enterStandAloneMode() override { return false; }
    bool leaveStandAloneMode() override { return false; }
    bool isInStandAloneMode() override { return false; }
};

using Drune1TestLeaf = Drune1TestLeafOf<Qor_Drune1A>;
using Drune1BTestLeaf = Drune1TestLeafOf<Qor_Drune1B>;
