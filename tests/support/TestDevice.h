#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxIoInterface.h"
#include "Interfaces/Qor_FileManagerInterface.h"
#include "ObjectModel/Qor_Device.h"

// A file store that is only a pointer for the device to hand out; it counts the times it is
// told to read its medium afresh.
class TestFileManager : public Qor_FileManagerInterface {
public:
    TestFileManager() : Qor_FileManagerInterface(false, UsbVendorRequest) {}
    void invalidateStatusCache() override { ++statusRefreshes; }
    int statusRefreshes = 0;
    std::string getInterfaceName() const override { return "TestFileManager"; }
    bool writeFile(const std::string&, std::istream&, uint64_t) override { return false; }
    bool readFile(const std::string&, std::vector<unsigned char>&, bool) override { return false; }
    bool formatMemory() override { return false; }
    uint64_t getMemorySize() override { return 0; }
    bool eraseFile(const std::string&) override { return false; }
    bool isGetFreeBytesCountSupported() const override { return false; }
    uint64_t getFreeBytesCount(bool* ok) override {
        if (ok) *ok = false;
        return 0;
    }
    bool canFormatMemory() const override { return false; }
};

// Scriptable device: its transport, initialisation and busy look-up answer as the
// test sets them, and it records the calls the generic device makes into it.
class TestDevice : public Qor_Device, public Qor_DmxIoInterface {
public:
    using Qor_Device::getInterface;

    TestDevice(const std::string& uid, const std::string& path = "test-path",
               Qor_BusType busType = Qor_BusType_OrbNet);
    ~TestDevice() override;

    // Transport: the next `times` opens fail with `code` (-1: every open).
    void failOpenCommunication(Qor_ErrorCode code, int times = -1);
    void failInitialize(bool fail) { _failInitialize = fail; }
    // initializeBusyDeviceWithInterCom answers known with this id, leaving `errorAfter`.
    void setBusyAnswer(bool known, uint64_t id, Qor_ErrorCode errorAfter = Qor_Error_NoError);
    void setDmxIoSupported(bool supported) { _dmxIoSupported = supported; }
    void setFileManagers(const std::vector<Qor_FileManagerInterface*>& managers) {
        _factoryManagers = managers;
    }
    void setUid(const std::string& uid) { _uid = uid; }
    // A listener-like hook run from inside pClose, before the base's close.
    void setOnClose(void (*hook)(TestDevice*)) { _onClose = hook; }

    using Qor_Device::initialize;
    using Qor_Device::setFileManagerInterface;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    Qor_BusType getOwnerBusType() const override { return _busType; }
    std::string getDevicePath() const override { return _path; }
    std::string getUid() const override { return _uid; }
    std::string getInterfaceName() const override { return "TestDmxIo"; }

    void backUpDmxIoMode() override;
    void setDmxIoModeUnknow() override;
    void restoreDmxIoMode() override;

    // Recorded calls and the DMX universes' modes.
    int openCommunicationCalls = 0;
    int closeCalls = 0;
    int entryActions = 0;
    int communicationCloses = 0;
    std::vector<int> dmxModes{1, 2};
    std::vector<int> savedDmxModes;

protected:
    bool pOpenCommunication(bool full) override;
    bool pIsCommunicationOpen() const override { return _communicationOpen; }
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    bool initialize(bool full) override;
    void stateEntryAction(Qor_DeviceState oldState, Qor_DeviceState newState) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override {
        return _factoryManagers;
    }
    bool initializeBusyDeviceWithInterCom(uint64_t& busyApplication) override;

private:
    std::string _uid;
    std::string _path;
    Qor_BusType _busType;
    bool _communicationOpen = false;
    Qor_ErrorCode _openError = Qor_Error_NoError;
    int _openFailures = 0;
    bool _failInitialize = false;
    bool _busyKnown = false;
    uint64_t _busyId = 0;
    Qor_ErrorCode _busyErrorAfter = Qor_Error_NoError;
    bool _dmxIoSupported = false;
    std::vector<Qor_FileManagerInterface*> _factoryManagers;
    void (*_onClose)(TestDevice*) = nullptr;
};
