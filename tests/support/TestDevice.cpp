#include "TestDevice.h"

TestDevice::TestDevice(const std::string& uid, const std::string& path, Qor_BusType busType)
    : Qor_Object("TestDevice"), _uid(uid), _path(path), _busType(busType) {}

TestDevice::~TestDevice() = default;

void TestDevice::failOpenCommunication(Qor_ErrorCode code, int times) {
    _openError = code;
    _openFailures = times;
}

void TestDevice::setBusyAnswer(bool known, uint64_t id, Qor_ErrorCode errorAfter) {
    _busyKnown = known;
    _busyId = id;
    _busyErrorAfter = errorAfter;
}

bool TestDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    return type == Qor_InterfaceType_DmxIo && _dmxIoSupported;
}

Qor_Interface* TestDevice::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_DmxIo && _dmxIoSupported)
        return static_cast<Qor_DmxIoInterface*>(this);
    return Qor_Device::getInterface(type);
}

void TestDevice::backUpDmxIoMode() { savedDmxModes = dmxModes; }

void TestDevice::setDmxIoModeUnknow() {
    for (int& mode : dmxModes) mode = -1;
}

void TestDevice::restoreDmxIoMode() {
    for (size_t i = 0; i < dmxModes.size() && i < savedDmxModes.size(); ++i) {
        if (savedDmxModes[i] != -1) dmxModes[i] = savedDmxModes[i];
    }
}

bool TestDevice::pOpenCommunication(bool) {
    ++openCommunicationCalls;
    if (_openFailures != 0) {
        if (_openFailures > 0) --_openFailures;
        QOR_SET_ERROR(_openError, "transport refused");
        return false;
    }
    _communicationOpen = true;
    return true;
}

void TestDevice::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    ++closeCalls;
    if (_onClose) _onClose(this);
    if (_communicationOpen) ++communicationCloses;
    _communicationOpen = false;
    Qor_Device::pClose(finalState, error);
}

bool TestDevice::initialize(bool full) {
    if (_failInitialize) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "initialisation refused");
        return false;
    }
    return Qor_Device::initialize(full);
}

void TestDevice::stateEntryAction(Qor_DeviceState, Qor_DeviceState) { ++entryActions; }

bool TestDevice::initializeBusyDeviceWithInterCom(uint64_t& busyApplication) {
    if (_busyErrorAfter != Qor_Error_NoError) QOR_SET_ERROR(_busyErrorAfter, std::string());
    if (!_busyKnown) {
        if (_busyErrorAfter == Qor_Error_NoError)
            return Qor_Device::initializeBusyDeviceWithInterCom(busyApplication);
        return false;
    }
    busyApplication = _busyId;
    return true;
}
