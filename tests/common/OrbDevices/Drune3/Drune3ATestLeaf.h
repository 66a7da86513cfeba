/*
 * Provides a Drune3A that runs without hardware, so that settings code can be driven from tests
 * and from a fuzz entry. The constructor prepares a default record with a fixed identity, stores
 * it and loads it back through the normal initialisation path. File access reaches the in-memory
 * drive through getInterface, which can also pretend that there is none. Network and show
 * functions are inert stubs, there to make the class concrete.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "OrbDevices/Drune3/Qor_Drune3A.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "Runtime/Qor_MutexLocker.h"
#include "common/OrbDevices/OrbRecordTestLeaf.h"

// The device's drive as a map of file names to bytes, with scripted failures.
class Drune3ATestFiles : public Qor_FileManagerInterface {
public:
    Drune3ATestFiles() : Qor_FileManagerInterface(false, NetPackets) {}
    std::string getInterfaceName() const override { return "Drune3ATestFiles"; }
    using Qor_FileManagerInterface::writeFile;
    // The failure check comes first, so a scripted failure leaves both the old file and the write
    // count as they were.
    bool writeFile(const std::string& name, std::istream& stream, uint64_t) override {
        if (failWrite) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
            return false;
        }
        // Stream buffer iterators take the bytes raw, without skipping whitespace, and the empty
        // braces are the end-of-stream iterator. Old content is replaced whole, so an empty stream
        // leaves an empty file.
        files[name].assign(std::istreambuf_iterator<char>(stream), {});
        ++writes;
        return true;
    }
    bool readFile(const std::string& name, std::vector<unsigned char>& content, bool) override {
        // Counted before anything can fail, so reads tells the attempts, whereas writes tells only
        // the successes.
        ++reads;
        const auto found = files.find(name);
        // A scripted failure takes precedence over a missing file. The two must set different
        // errors, because a missing file may be answered with defaults while an unreadable one
        // must not be overwritten.
        if (failRead) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
            return false;
        }
        if (found == files.end()) {
            QOR_SET_ERROR(Qor_Error_fatFS_FileNotFound, std::string());
            return false;
        }
        content = found->second;
        return true;
    }
    bool formatMemory() override { return false; }
    uint64_t getMemorySize() override { return 0; }
    bool eraseFile(const std::string&) override { return false; }
    bool isGetFreeBytesCountSupported() const override { return false; }
    uint64_t getFreeBytesCount(bool* ok) override {
        // The caller may pass null; false marks the returned 0 as unknown rather than as a full
        // drive.
        if (ok) *ok = false;
        return 0;
    }
    bool canFormatMemory() const override { return false; }

    std::map<std::string, std::vector<unsigned char>> files;
    bool failWrite = false;
    bool failRead = false;
    int writes = 0;
    int reads = 0;
};

// A Drune3A over an in-memory device (header only, so that the fuzz target can take it too):
// the record is a byte vector read and written whole, the drive a map, the restart a counter.
class Drune3ATestLeaf : public OrbRecordTestLeaf<Qor_Drune3A, Qor_Drune3A::GeneralConf>,
                        public virtual Qor_OrbEthernetInterface,
                        public virtual Qor_OrbInternetInterface {
public:
    using Conf = Qor_Drune3A::GeneralConf;
    static constexpr uint32_t ProductCode = 0x80000000u | 41;

    // Virtual bases are initialised by the most derived class, so the Ethernet and Internet
    // interfaces have to be named here even though other bases may share them.
    explicit Drune3ATestLeaf(uint16_t firmware = 0x0227, uint32_t serial = 650100)
        : Qor_Object("Drune3ATestLeaf"),
          Qor_SsaSpecificationTemplate<Qor_Drune3A>(static_cast<Qor_OrbDevice*>(this)),
          Qor_OrbRtc(this),
          Qor_OrbEthernetInterface(this),
          Qor_OrbInternetInterface(this) {
        Conf record = Qor_Drune3A::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = ProductCode;
        record.header.headerWord = 0xC0FFEE03;
        // Order matters: reload reads the stored record, so the record has to be stored first, and
        // the firmware is set before the load so that it is already known by then.
        storeRecord(record);
        setFirmware(firmware);
        reload();
    }
    ~Drune3ATestLeaf() override {
        Qor_Device* self = this;
        // Announces the destruction once, under the device's own mutex, and skips it if someone
        // has done so before.
        if (!self->isAboutToBeDestroyed()) {
            Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
            self->pAboutToBeDestroyed();
        }
        // Settings and universes are released here, while the leaf's members and overrides still
        // exist; in a base destructor virtual calls would no longer reach them.
        clearSetting();
        deleteDmxUniverses();
    }

    // Device side.
    Drune3ATestFiles drive;
    // Set to false, it makes getInterface return null for the file manager, as on a device without
    // a drive.
    bool withDrive = true;

    bool reload() override { return initMemberFromConfiguration(storedRecord()); }
    // Returns the live record, not a copy. A caller that wants to compare before and after must
    // copy it first.
    Conf& record() { return _configuration; }
    std::vector<uint8_t>& confIni() { return _confIni; }
    using Qor_Drune3A::getSettingValue;
    using Qor_Drune3A::setSettingValue;

    // The record is copied even if the base call then fails, and only the result of that call is
    // returned.
    bool initMemberFromConfiguration(const Conf& record) override {
        _configuration = record;
        return Qor_OrbDevice::initMemberFromConfiguration(record);
    }

    // Qor_Device
    using Qor_OrbDmxDevice::getInterface;
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        // Only the file manager is replaced; every other interface type is still answered by the
        // DMX device.
        if (type == Qor_InterfaceType_FileManager)
            return withDrive ? static_cast<Qor_FileManagerInterface*>(&drive) : nullptr;
        return Qor_OrbDmxDevice::getInterface(type);
    }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune3A; }
    std::string getDevicePath() const override { return "test-drune3a"; }

    // Ethernet
    Qor_HostAddress getLocalNetworkAddress() override { return Qor_HostAddress(); }
    Qor_HostAddress getNetworkMask() override { return Qor_HostAddress(); }
    bool getMac(std::vector<uint8_t>&) override { return false; }
    bool getMac(uint32_t, std::vector<uint8_t>&) override { return false; }
    bool checkNetworkConnection(uint64_t&) override { return false; }
    bool isDhcpReleaseSupported() override { return false; }
    int32_t getNetworkAdapterId() override { return 0; }
    bool isDnsSupported() override { return true; }

    // Internet
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override { return Qor_HostAddress(); }
    uint16_t getInternetPort() override { return 0; }
    // Points to a shared table that the caller does not own.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Drune3A;
    }

    // Stand-alone show
    uint64_t getHwMemorySize() override { return 0; }
    using Qor_DmxSampledStandAloneInterface::writeShow;
    // The show operations from here on return false without touching the record or the drive.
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
