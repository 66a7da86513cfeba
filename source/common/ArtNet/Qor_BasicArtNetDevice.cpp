#include "ArtNet/Qor_BasicArtNetDevice.h"

#include <cstring>
#include <new>

#include "ArtNet/Qor_ArtNetBus.h"
#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_ThreadPoolJob.h"

namespace {

Qor_ThreadPool* libraryPool() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getThreadPool() : nullptr;
}

Qor_NetworksManager::NetworkList usedNetworks() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    return manager ? manager->getUsedNetworks() : Qor_NetworksManager::NetworkList();
}

}  // namespace

Qor_BasicArtNetDevice::Qor_ArtNetDeviceDmxUniverse::Qor_ArtNetDeviceDmxUniverse(
    uint32_t index, Qor_BasicArtNetDevice* node, const DongleInfo& info)
    : Qor_Object("Qor_ArtNetDevice"), Qor_DmxUniverse(info, node, index, false), _node(node) {}

bool Qor_BasicArtNetDevice::Qor_ArtNetDeviceDmxUniverse::setIoMode(Qor_IoMode mode) {
    // The mode is read by reception on the receive thread, under the node's mutex.
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_node));
    const DongleInfo* info = getDongleInfo();
    bool allowed = false;
    if (mode == IoMode_Input || mode == IoMode_EventInput)
        allowed = info && info->inputSupported;
    else if (mode == IoMode_Output)
        allowed = info && info->outputSupported;
    if (!allowed) {
        // Told, or the caller would read whatever an earlier call left.
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_DmxUniverse::setIoMode(mode);
}

bool Qor_BasicArtNetDevice::Qor_ArtNetDeviceDmxUniverse::sendDmx(
    const Qor_DmxSecuredBuffer& buffer) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_node));
    if (!_node->checkAll(false)) return false;
    _sequence = _sequence == 255 ? 1 : static_cast<uint8_t>(_sequence + 1);
    const uint32_t index = getIndexInDevice();
    ArtDmx packet;
    Qor_ArtNetInterface::buildArtDmx(packet, _node->getCompletPortOutAddress(index), buffer,
                                     getChannelsCount(), _sequence,
                                     static_cast<uint8_t>(index + 1));
    const bool sent = _node->sendUdp(&packet, sizeof(packet));
    if (!sent) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (error == Qor_Error_System_Network_is_unreachable ||
            error == Qor_Error_System_Network_NoRouteToHost ||
            error == Qor_Error_System_Network_HostDown)
            _node->close(Qor_DeviceState_ErrorDisconnected,
                         Qor_Error_System_Network_is_unreachable);
    } else {
        increaseFramesCount();
    }
    return sent;
}

void Qor_BasicArtNetDevice::Qor_ArtNetDeviceDmxUniverse::receiveOpDmx(const ArtDmx* packet) {
    if (!packet || !_node) return;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_node));
    if (!_node->isOpen()) return;
    if (getIoMode() != IoMode_Input && getIoMode() != IoMode_EventInput) return;
    if (opCodeOf(packet->id) != OpDmx) return;
    const uint32_t length = (static_cast<uint32_t>(packet->lengthHi) << 8) | packet->length;
    emitOnReceiveDmx(_node, getIndexInDevice(), Qor_Error_NoError, packet->data, length);
}

Qor_BasicArtNetDevice::Qor_PeriodicPollJob::Qor_PeriodicPollJob(Qor_BasicArtNetDevice* node)
    : Qor_Object("Qor_PeriodicPoolJob"), _node(node) {
    registerObject(node);
}

void Qor_BasicArtNetDevice::Qor_PeriodicPollJob::run() {
    // The cycle lasts while the flag is set: a node that is closed at one turn (not yet
    // opened, or reopened later) is polled again once it is open.
    if (!_node->getPerformPeriodicPoll()) return;
    if (_node->isOpen()) _node->sendPool(6);
    Qor_ThreadPool* pool = _node->_pollPool.load();
    if (pool && _node->getPerformPeriodicPoll())
        pool->addDelayedJob(_node->getPollPeriodMs(), this, PollPriority);
}

Qor_BasicArtNetDevice::Qor_BasicArtNetDevice(Qor_ArtNetBus* bus, const Qor_HostAddress& address,
                                             const Qor_HostAddress& mask, bool periodicPoll)
    : _bus(bus), _pollJob(this), _address(address), _mask(mask) {
    setPerformPeriodicPoll(periodicPoll);
}

Qor_BasicArtNetDevice::~Qor_BasicArtNetDevice() { pStopPolling(); }

void Qor_BasicArtNetDevice::pAboutToBeDestroyed() {
    pStopPolling();
    Qor_Device::pAboutToBeDestroyed();
}

void Qor_BasicArtNetDevice::pStopPolling() {
    _periodicPoll = false;
    Qor_ThreadPool* pool = _pollPool.load();
    if (!pool) return;
    // A run in progress may re-queue itself until it has seen the cleared flag: remove, wait
    // for it, remove what it queued.
    pool->removeJob(&_pollJob);
    pool->removePendingAndWaitRunningJobUsingObject(this);
    pool->removeJob(&_pollJob);
}

void Qor_BasicArtNetDevice::stateEntryAction(Qor_DeviceState oldState, Qor_DeviceState newState) {
    // A node that left polls no more, though its object may wait for its bus's purge. The
    // poll takes no device mutex: its run in progress is waited for here.
    if (newState == Qor_DeviceState_DeviceDestroyed) pStopPolling();
    Qor_Device::stateEntryAction(oldState, newState);
}

void Qor_BasicArtNetDevice::setPerformPeriodicPoll(bool enable) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (enable) {
        if (getDeviceState() == Qor_DeviceState_DeviceDestroyed) return;
        if (_periodicPoll.exchange(true)) return;
        Qor_ThreadPool* pool = _pollPool.load();
        if (!pool) {
            pool = libraryPool();
            _pollPool = pool;
        }
        if (pool) pool->addDelayedJob(getPollPeriodMs(), &_pollJob, PollPriority);
        return;
    }
    pStopPolling();
}

bool Qor_BasicArtNetDevice::checkAll(bool force) const {
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    return _bus->checkDeviceUsage(this, force);
}

Qor_UdpSocket* Qor_BasicArtNetDevice::_udpSocket() const {
    return _bus ? _bus->getUdpSocket() : nullptr;
}

bool Qor_BasicArtNetDevice::sendPool(int8_t talkToMe) {
    Qor_UdpSocket* socket = _udpSocket();
    if (!socket) return false;
    uint8_t packet[14] = {};
    writeHeader(packet, OpPoll);
    packet[12] = static_cast<uint8_t>(talkToMe);
    return socket->sendTo(packet, sizeof(packet), getLocalNetworkAddress(), UdpPort);
}

bool Qor_BasicArtNetDevice::sendUdp(const void* data, uint32_t size) {
    Qor_UdpSocket* socket = _udpSocket();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
        return false;
    }
    const bool sent = getBroadcastSending()
                          ? socket->sendBroadcast(data, size, UdpPort, usedNetworks(), nullptr)
                          : socket->sendTo(data, size, getLocalNetworkAddress(), UdpPort);
    if (!sent && Qor_Object::getLastError() == Qor_Error_System_BrokenPipe) {
        // Renewed in place, never closed under the other senders and the receive thread.
        if (_bus) _bus->renewUdpSocket();
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
    }
    return sent;
}

void Qor_BasicArtNetDevice::emitConfigurationChanged() {
    _configurationListeners.emitListener(&ConfigurationChangedListener::onConfigurationChanged,
                                         static_cast<Qor_Device*>(this));
}

Qor_BusType Qor_BasicArtNetDevice::getOwnerBusType() const {
    return _bus ? _bus->getBusType() : Qor_BusType_ArtNet;
}

Qor_WString Qor_BasicArtNetDevice::getDeviceName() {
    Qor_WString name;
    name.fromUtf8String(getShortName());
    return name;
}

bool Qor_BasicArtNetDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_Ethernet || type == Qor_InterfaceType_ArtNet ||
        type == Qor_InterfaceType_DmxIo)
        return isOpen();
    return Qor_Device::isInterfaceSupported(type);
}

Qor_Interface* Qor_BasicArtNetDevice::getInterface(Qor_InterfaceType type) {
    switch (type) {
        case Qor_InterfaceType_Ethernet:
            return static_cast<Qor_EthernetInterface*>(this);
        case Qor_InterfaceType_ArtNet:
            return static_cast<Qor_ArtNetInterface*>(this);
        case Qor_InterfaceType_DmxIo:
            return static_cast<Qor_DmxIoInterface*>(this);
        default:
            return Qor_Device::getInterface(type);
    }
}

bool Qor_BasicArtNetDevice::pIsCommunicationOpen() const {
    Qor_UdpSocket* socket = _udpSocket();
    return socket && socket->isValidSocket();
}

std::string Qor_BasicArtNetDevice::getOemName() { return Qor_ArtNetBus::getOemName(getOem()); }

uint16_t Qor_BasicArtNetDevice::getCommonPortAddress() {
    // Each switch only as wide as its field: a reply's higher bits would name another net.
    return static_cast<uint16_t>(((getNetSwitch() & 0x7F) << 8) | ((getSubSwitch() & 0x0F) << 4));
}

void Qor_BasicArtNetDevice::addConfigurationChangedListener(
    ConfigurationChangedListener* listener) {
    _configurationListeners.addListener(listener);
}

void Qor_BasicArtNetDevice::removeConfigurationChangedListener(
    ConfigurationChangedListener* listener) {
    _configurationListeners.removeListener(listener);
}

Qor_HostAddress Qor_BasicArtNetDevice::getLocalNetworkAddress() {
    Qor_MutexLocker locker(_addressMutex);
    return _address;
}

Qor_HostAddress Qor_BasicArtNetDevice::getNetworkMask() {
    Qor_MutexLocker locker(_addressMutex);
    return _mask;
}

void Qor_BasicArtNetDevice::pSetNodeAddress(const Qor_HostAddress& address) {
    Qor_MutexLocker locker(_addressMutex);
    _address = address;
}

void Qor_BasicArtNetDevice::pSetMask(const Qor_HostAddress& mask) {
    Qor_MutexLocker locker(_addressMutex);
    _mask = mask;
}

bool Qor_BasicArtNetDevice::getMac(std::vector<uint8_t>& mac) {
    Qor_MutexLocker locker(_addressMutex);
    mac.assign(_mac, _mac + 6);
    return true;
}

bool Qor_BasicArtNetDevice::pAdapterOk(uint32_t adapterIndex) {
    if (adapterIndex < getNetworkAdaptersCount()) return true;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return false;
}

bool Qor_BasicArtNetDevice::canModifyMac(uint32_t adapterIndex) { return pAdapterOk(adapterIndex); }

bool Qor_BasicArtNetDevice::setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac) {
    if (!pAdapterOk(adapterIndex)) return false;
    if (mac.size() < 6) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    Qor_MutexLocker locker(_addressMutex);
    std::memcpy(_mac, mac.data(), 6);
    return true;
}

bool Qor_BasicArtNetDevice::getMac(uint32_t adapterIndex, std::vector<uint8_t>& mac) {
    if (!pAdapterOk(adapterIndex)) return false;
    return getMac(mac);
}

bool Qor_BasicArtNetDevice::checkNetworkConnection(uint64_t&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

Qor_DmxUniverse::DongleInfo Qor_BasicArtNetDevice::pPortInfo(uint32_t port) {
    Qor_DmxUniverse::DongleInfo info;
    info.maxChannels = 512;
    info.inputSupported = canInputDataOntoArtNet(port);
    info.outputSupported = canOuputDataFromArtNet(port);
    info.rdmSupported = false;
    return info;
}

Qor_DmxUniverse* Qor_BasicArtNetDevice::buildDmxUniverse(uint32_t index) {
    if (index >= getPortCount()) return nullptr;
    if ((getPortType(index) & PortType_ProtocolMask) != PortType_Dmx512) return nullptr;
    return new (std::nothrow) Qor_ArtNetDeviceDmxUniverse(index, this, pPortInfo(index));
}

bool Qor_BasicArtNetDevice::saveDmxTuning() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
