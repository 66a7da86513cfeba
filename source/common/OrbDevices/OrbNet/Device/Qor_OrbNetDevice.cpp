#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"

#include <cstring>

#include "Interfaces/Qor_InternetInterface.h"
#include "Network/Qor_TcpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevicePeriodicAliveJob.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"

Qor_OrbNetDevice::Qor_OrbNetDevice(const Qor_HostAddress& address, const Qor_HostAddress& mask,
                                   uint16_t port, Qor_OrbNetBus* bus,
                                   Qor_OrbNetTestInterface* testInterface)
    : Qor_OrbNetDevice(Qor_OrbNetDevicePlace::discovered(address, mask, port), bus, testInterface) {
}

Qor_OrbNetDevice::Qor_OrbNetDevice(
    const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference, Qor_OrbNetBus* bus,
    Qor_OrbNetTestInterface* testInterface)
    : Qor_OrbNetDevice(Qor_OrbNetDevicePlace::byHand(reference), bus, testInterface) {}

// A device added by hand is reached over the Internet.
Qor_OrbNetDevice::Qor_OrbNetDevice(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                                   Qor_OrbNetTestInterface* testInterface)
    : Qor_OrbEthernetInterface(this),
      _address(place.address),
      _mask(place.mask),
      _bus(bus),
      _manual(place.manual),
      _directPort(place.port),
      _reachedOverWan(place.manual),
      _reference(place.reference),
      _alive(std::make_shared<AliveLink>(this)),
      _testInterface(testInterface) {
    pCreatePermanentWaiters();
}

void Qor_OrbNetDevice::pCreatePermanentWaiters() {
    _atDataWaiter = new Qor_OrbNetStampedHeaderPacketWaiter(OpAtData, NoStamp, false, this);
    _rdmWaiter = new Qor_OrbNetStampedHeaderPacketWaiter(OpRdm, NoStamp, false, this);
    _driveChangeWaiter =
        new Qor_OrbNetVersionedStampedHeaderPacketWaiter(OpMultiDiskIoCtl, NoStamp, false, this);
    _inputEventWaiter =
        new Qor_OrbNetVersionedStampedHeaderPacketWaiter(OpIoInputEvent, NoStamp, false, this);
    _deviceInfoWaiter = new Qor_OrbNetDeviceInfoWaiter(this);
    _aliveEchoWaiter = new Qor_OrbNetHeaderWaiter(OpAlive, false, this);
    _quitWaiter = new Qor_OrbNetHeaderWaiter(OpQuit, false, this);
    Qor_OrbNetAbstractPacketWaiter* all[] = {
        _atDataWaiter,     _rdmWaiter,       _driveChangeWaiter, _inputEventWaiter,
        _deviceInfoWaiter, _aliveEchoWaiter, _quitWaiter};
    for (Qor_OrbNetAbstractPacketWaiter* waiter : all) {
        waiter->setPersistent(true);
        waiter->setStopTcpComWhenDestroyed(false);
    }
}

Qor_OrbNetDevice::~Qor_OrbNetDevice() {
    pStopPeriodicSendAlive();
    _alive->detach();
    pDeleteTcpSocket();
    delete _testInterface;
    delete _atDataWaiter;
    delete _rdmWaiter;
    delete _driveChangeWaiter;
    delete _inputEventWaiter;
    delete _deviceInfoWaiter;
    delete _aliveEchoWaiter;
    delete _quitWaiter;
}

uint32_t Qor_OrbNetDevice::getPacketSizeStatic(uint16_t opCode, bool reply) {
    return Qor_OrbNetPacketSizes::getPacketSizeStatic(opCode, reply);
}

uint32_t Qor_OrbNetDevice::getPacketSize(uint16_t opCode, bool reply) const {
    // The DMX information reply is shorter on some models' older firmware.
    if (reply && opCode == OpGetDmxInfo) return getDmxInfoReplySize();
    return getPacketSizeStatic(opCode, reply);
}

std::string Qor_OrbNetDevice::getDevicePath() const {
    return "NET-" + _address.toString() + ":" + std::to_string(_directPort);
}

// Under a lock of its own: the bus's datagram dispatch looks devices up by address while a
// device's own thread may hold the device mutex waiting for that very datagram.
Qor_HostAddress Qor_OrbNetDevice::getLocalNetworkAddress() {
    Qor_MutexLocker locker(_addressLock);
    return _address;
}

Qor_HostAddress Qor_OrbNetDevice::getLocalNetworkAddress() const {
    Qor_MutexLocker locker(_addressLock);
    return _address;
}

Qor_HostAddress Qor_OrbNetDevice::getNetworkMask() {
    Qor_MutexLocker locker(this);
    return _mask;
}

bool Qor_OrbNetDevice::getMac(std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbNetDevice::getMac(uint32_t, std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

Qor_Device* Qor_OrbNetDevice::enterBootloaderModeAndGetDevice(bool) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return nullptr;
}

bool Qor_OrbNetDevice::isConfigUpToDate(bool) { return true; }

bool Qor_OrbNetDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    switch (type) {
        case Qor_InterfaceType_Ethernet:
        case Qor_InterfaceType_Internet:
            return true;
        case Qor_InterfaceType_OrbNetTest: {
            // Only the maker's test software (code 1) sees the production tests.
            const Qor_Qorstack* library = Qor_Qorstack::pInstance();
            return _testInterface && library &&
                   library->getSoftware() == static_cast<Qor_SoftwareCode>(1);
        }
        default:
            return Qor_OrbDmxDevice::isInterfaceSupported(type);
    }
}

Qor_Interface* Qor_OrbNetDevice::getInterface(Qor_InterfaceType type) {
    switch (type) {
        case Qor_InterfaceType_Ethernet:
            return static_cast<Qor_EthernetInterface*>(this);
        case Qor_InterfaceType_Internet:
            return dynamic_cast<Qor_InternetInterface*>(this);
        case Qor_InterfaceType_OrbNetTest:
            return isInterfaceSupported(type) ? _testInterface : nullptr;
        default:
            return Qor_OrbDmxDevice::getInterface(type);
    }
}

void Qor_OrbNetDevice::pUpdateDeviceInfo(const DeviceInfo4& record) {
    pSetSerialNumber(record.serialNumber);
    pSetHwProductCode(record.hwProductCode);
    {
        Qor_MutexLocker locker(_nameLock);
        std::memcpy(_name, record.name, sizeof(_name));
    }
    std::memcpy(_password, record.password, sizeof(_password));
    pSetFirmwareVersion(record.getBcdFirmwareVersion());
    _inUseStatus = record.busy;
    const Qor_DeviceState state = getDeviceState();
    if (record.busy == 1 &&
        (state == Qor_DeviceState_Closed || state == Qor_DeviceState_OpenNotInitialized ||
         state == Qor_DeviceState_ErrorDisconnected))
        setDeviceState(Qor_DeviceState_BusyByAnotherApp);
    else if (record.busy == 0 && state == Qor_DeviceState_BusyByAnotherApp)
        setDeviceState(Qor_DeviceState_Closed);
    // The verdict on a firmware above the range rests on the protocol the device accepts.
    if (record.protocolVersion != _masterVersion.load()) invalidCompatibilityModeCache();
    _masterVersion = record.protocolVersion;
    _adapterId = record.adapterId;
}

bool Qor_OrbNetDevice::updateDeviceInfo(const DeviceInfo4& record) {
    const bool lockDevice = !_waitingForInfo.load();
    if (lockDevice && !tryLock()) {
        Qor_Object::setErrorD(Qor_Error_TryAgain, std::string());
        return false;
    }
    {
        Qor_MutexLocker info(_infoLock);
        // Changes made on an open device and not stored yet are the user's: a report of the
        // device's information not asked for as its record neither undoes nor discards them.
        // The state, not the communication: a poller may hold the device mutex meanwhile.
        const Qor_DeviceState state = getDeviceState();
        const bool edited = !_awaitingConfiguration.load() && !_configUpToDate &&
                            (_changesAwaitingStore.load() || state == Qor_DeviceState_Open ||
                             state == Qor_DeviceState_OpenPartial);
        char name[sizeof(_name)];
        char password[sizeof(_password)];
        if (edited) {
            Qor_MutexLocker names(_nameLock);
            std::memcpy(name, _name, sizeof(name));
            std::memcpy(password, _password, sizeof(password));
        }
        pUpdateDeviceInfo(record);
        if (edited) {
            Qor_MutexLocker names(_nameLock);
            std::memcpy(_name, name, sizeof(name));
            std::memcpy(_password, password, sizeof(password));
        } else {
            _configUpToDate = true;
        }
        _infoCondition.wakeAll();
        Qor_MutexLocker pool(_poolLock);
        _poolReplyReceived = true;
        _poolCondition.wakeAll();
    }
    if (lockDevice) unlock();
    return true;
}

void Qor_OrbNetDevice::updateNetworkAddress(const Qor_HostAddress& address,
                                            const Qor_HostAddress& mask) {
    if (!address.isValid() || !mask.isValid()) return;
    Qor_MutexLocker locker(this);
    if (address == _address && mask == _mask) return;
    const bool wasOpen = isOpen();
    if (wasOpen) close(Qor_DeviceState_Closed, Qor_Error_NoError);
    {
        Qor_MutexLocker addressLocker(_addressLock);
        _address = address;
    }
    _mask = mask;
    if (_manual) _reference.address = address;
    setConfigDirty();
    if (wasOpen) open(true);
}

bool Qor_OrbNetDevice::isSameDeviceAdapter(NetDeviceType type, const DeviceInfo4& record) const {
    return record.serialNumber == getSerialNumber() && type == getOrbNetDeviceType() &&
           record.adapterId == _adapterId.load();
}

uint64_t Qor_OrbNetDevice::getStamp() { return getStamps(1); }

uint64_t Qor_OrbNetDevice::getStamps(uint32_t count) {
    Qor_MutexLocker locker(_stampLock);
    uint64_t now = Qor_System::getElapsedMilliSeconds();
    if (now <= _lastStamp) now = _lastStamp + 1;
    _lastStamp = now + (count > 0 ? count - 1 : 0);
    return now;
}

Qor_TcpSocket* Qor_OrbNetDevice::startTcpCommunication() {
    if (!_channelLock.tryLock()) {
        QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
        return nullptr;
    }
    _channelTaken = true;
    return _tcpSocket;
}

Qor_TcpSocket* Qor_OrbNetDevice::takeTcpChannel() {
    if (!_channelLock.tryLock()) {
        QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
        return nullptr;
    }
    if (!_tcpSocket) {
        _channelLock.unlock();
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
        return nullptr;
    }
    _channelTaken = true;
    return _tcpSocket;
}

void Qor_OrbNetDevice::stopTcpCommunication() {
    if (!_channelTaken.exchange(false)) return;
    _channelLock.unlock();
}

Qor_TcpSocket* Qor_OrbNetDevice::startAsyncTcpCommunication() {
    // The channel lock is only ever try-locked by its takers; the flag tells the rest.
    if (_channelTaken.load()) return nullptr;
    return _tcpSocket;
}

std::vector<uint8_t>& Qor_OrbNetDevice::tcpSendBuffer() {
    const uint32_t size = getTcpSendBufferSize();
    if (_tcpSendBuffer.size() != size) _tcpSendBuffer.assign(size, 0);
    return _tcpSendBuffer;
}

bool Qor_OrbNetDevice::addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    if (!_packetWaiters) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "please set a PacketWaiters first!");
        return false;
    }
    return _packetWaiters->addPacketWaiter(waiter);
}

bool Qor_OrbNetDevice::removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    return _packetWaiters && _packetWaiters->removePacketWaiter(waiter);
}

void Qor_OrbNetDevice::pAboutToBeDestroyed() {
    pStopPeriodicSendAlive();
    closeTcpSocket();
    _packetWaiters = nullptr;
    Qor_OrbDevice::pAboutToBeDestroyed();
}
