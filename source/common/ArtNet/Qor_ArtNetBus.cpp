#include "ArtNet/Qor_ArtNetBus.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_BusCreatorRegistry.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {

Qor_NetworksManager* networks() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getNetworksManager() : nullptr;
}

Qor_Bus* createArtNetBus() { return new (std::nothrow) Qor_ArtNetBus(); }

bool sendSync(Qor_Bus* bus) {
    auto* artNet = dynamic_cast<Qor_ArtNetBus*>(bus);
    if (!artNet) {
        QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
        return false;
    }
    return artNet->sendArtSyncPacket();
}

const bool kRegistered = [] {
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_ArtNet, &createArtNetBus);
    Qor_Qorstack::setDmxSyncSender(&sendSync);
    return true;
}();

uint32_t ipv4Of(const Qor_HostAddress& address) {
    return address.isIpv4() ? address.toIPv4Address() : 0;
}

std::string shortNameOf(const Qor_ArtNetTypesAndConstants::ArtPollReply& reply) {
    return Qor_ArtNetTypesAndConstants::readText(reply.shortName, sizeof(reply.shortName));
}

}  // namespace

Qor_ArtNetBus::Qor_ArtNetBus() : Qor_Object("Qor_ArtNetBus"), Qor_Thread("Qor_ArtNetBus") {}

Qor_ArtNetBus::~Qor_ArtNetBus() {
    if (!isAboutToBeDestroyed()) pAboutToBeDestroyed();
    terminateWaitThenCancel(120000);
    closeAndCleanDeviceList();
    removeAllVirtualDevice();
    delete _udpSocket.exchange(nullptr);
}

void Qor_ArtNetBus::pAboutToBeDestroyed() {
    Qor_Bus::pAboutToBeDestroyed();
    terminate();
    // Ends a blocked receive; the object itself goes with the bus.
    Qor_MutexLocker locker(_socketMutex);
    if (Qor_UdpSocket* socket = _udpSocket.load()) socket->shutdown(true, true);
}

bool Qor_ArtNetBus::isVirtualDevice(const Qor_Device* device) {
    return device && dynamic_cast<const Qor_VirtualArtNetDevice*>(device) != nullptr;
}

bool Qor_ArtNetBus::enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) {
    return enumerate(keepFirmwareTooOld, keepFirmwareTooRecent, false);
}

bool Qor_ArtNetBus::enumerate(bool, bool, bool) {
    Qor_NetworksManager* manager = networks();
    if (!manager || !manager->isLanAvailableInNetworkList()) return true;
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    bool listed = false;
    {
        Qor_RWLLocker reader(&_devicesLock);
        listed = !_devices.empty();
    }
    if (listed) {
        clearDevicesUIDs();
        closeAndCleanDeviceList();
    }
    _enumerating = true;
    const bool sent = sendBroadcastPool();
    std::vector<Qor_VirtualArtNetDevice*> virtuals;
    {
        Qor_RWLLocker reader(&_virtualLock);
        virtuals = _virtualDevices;
    }
    for (Qor_VirtualArtNetDevice* node : virtuals) {
        if (isValidDevice(node)) continue;
        addDevice(node);
        emitOnBusDeviceFound(Qor_SupportState_Usable, node->getShortName(),
                             "IP: " + node->getLocalNetworkAddress().toString());
    }
    if (sent) {
        Qor_Thread::msleep(_enumerationDelay.load());
        _enumerating = false;
        return true;
    }
    _enumerating = false;
    QOR_ERROR_LINE(this, " sendPool failed");
    return false;
}

unsigned int Qor_ArtNetBus::getDeviceCount() {
    Qor_RWLLocker reader(&_devicesLock);
    return static_cast<unsigned int>(_devices.size());
}

Qor_Device* Qor_ArtNetBus::getDevice(unsigned int index) {
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    Qor_RWLLocker reader(&_devicesLock);
    return index < _devices.size() ? _devices[index] : nullptr;
}

bool Qor_ArtNetBus::isValidDevice(const Qor_Device* device) const {
    if (!device) return false;
    Qor_RWLLocker reader(&_devicesLock);
    return std::any_of(_devices.begin(), _devices.end(),
                       [device](const Qor_BasicArtNetDevice* listed) {
                           return static_cast<const Qor_Device*>(listed) == device;
                       });
}

void Qor_ArtNetBus::closeAndCleanDeviceList() {
    purgeDevices();
    std::vector<Qor_BasicArtNetDevice*> removed;
    {
        Qor_RWLLocker writer(_devicesLock, Qor_ReadWriteLock::Write);
        removed.swap(_devices);
    }
    // Closed outside the list lock: a state listener may read the list.
    for (Qor_BasicArtNetDevice* device : removed) {
        removeDeviceUid(device);
        Qor_LibraryServices::get().removeDevicePathUid(device);
        if (isVirtualDevice(device)) continue;
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        deleteDevice(device);
    }
}

bool Qor_ArtNetBus::refreshDeviceList(DeviceListChangeCause cause) {
    if (cause != DeviceListChangeCause_NetworksRefreshed) return true;
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    Qor_NetworksManager* manager = networks();
    std::vector<Qor_BasicArtNetDevice*> unreachable;
    {
        Qor_RWLLocker reader(&_devicesLock);
        for (Qor_BasicArtNetDevice* device : _devices) {
            if (isVirtualDevice(device)) continue;
            if (!manager || !manager->haveReachableNetworks(device->getLocalNetworkAddress()))
                unreachable.push_back(device);
        }
    }
    for (Qor_BasicArtNetDevice* device : unreachable) {
        pDeviceDisconnected(device);
        sendBroadcastPool();
    }
    if (!unreachable.empty()) emitOnDeviceListChanged();
    return true;
}

bool Qor_ArtNetBus::pDeviceDisconnected(Qor_BasicArtNetDevice* device) {
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    if (device->isClosing()) {
        pRemoveDevice(device, false, true);
        return true;
    }
    device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    if (!emitOnDeviceLeft(device)) return false;
    pRemoveDevice(device, false, true);
    // Out of the list: kept for the bus's deferred deletion, so no listener meets a freed node.
    deleteDevice(device);
    return true;
}

void Qor_ArtNetBus::pRemoveDevice(Qor_BasicArtNetDevice* device, bool emit, bool erase) {
    if (!device) return;
    if (erase) {
        Qor_RWLLocker writer(_devicesLock, Qor_ReadWriteLock::Write);
        auto it = std::find(_devices.begin(), _devices.end(), device);
        if (it == _devices.end()) return;
        _devices.erase(it);
    }
    removeDeviceUid(device);
    Qor_LibraryServices::get().removeDevicePathUid(device);
    if (emit) emitOnDeviceListChanged();
}

void Qor_ArtNetBus::pListInAddressOrder(Qor_BasicArtNetDevice* device) {
    const uint32_t address = ipv4Of(device->getLocalNetworkAddress());
    // After the devices of its address: equal addresses keep their arrival order.
    auto it = std::find_if(_devices.begin(), _devices.end(), [address](auto* listed) {
        return ipv4Of(listed->getLocalNetworkAddress()) > address;
    });
    _devices.insert(it, device);
}

void Qor_ArtNetBus::addDevice(Qor_BasicArtNetDevice* device) {
    if (!device) return;
    {
        Qor_RWLLocker writer(_devicesLock, Qor_ReadWriteLock::Write);
        pListInAddressOrder(device);
    }
    recordDeviceUid(device);
    Qor_LibraryServices::get().recordDevicePathUid(device);
}

void Qor_ArtNetBus::dispatchDatagram(const std::vector<uint8_t>& datagram,
                                     const Qor_HostAddress& sender) {
    dispatchDatagram(datagram.data(), datagram.size(), sender);
}

void Qor_ArtNetBus::dispatchDatagram(const uint8_t* bytes, size_t size,
                                     const Qor_HostAddress& sender) {
    if (!bytes || size < HeaderSize) return;
    if (isArtNetPacket(bytes, size)) {
        const uint16_t opCode = opCodeOf(bytes);
        if (opCode == OpPoll) {
            Qor_NetworksManager* manager = networks();
            if (manager && manager->isMineIpAddress(sender)) ++_echoCount;
        } else if (opCode == OpPollReply) {
            DeviceReference reference;
            reference.shortReply = readPollReply(bytes, size, reference.reply);
            reference.sender = sender;
            pFollowMovedNode(reference);
            if (!pIsKnownMac(reference.reply.mac, sender) && pRoomForNode(reference)) {
                if (_enumerating.load())
                    checkThenAddDevice(reference);
                else
                    checkNewDeviceReference(reference);
            }
        }
    }
    Qor_RWLLocker reader(&_devicesLock);
    for (Qor_BasicArtNetDevice* device : _devices) device->dispatchDatagram(bytes, size, sender);
}

bool Qor_ArtNetBus::pIsKnownMac(const uint8_t* mac, const Qor_HostAddress& sender) {
    auto same = [mac](Qor_BasicArtNetDevice* device) {
        std::vector<uint8_t> own;
        return device->getMac(own) && own.size() >= 6 && std::memcmp(own.data(), mac, 6) == 0;
    };
    {
        Qor_RWLLocker reader(&_devicesLock);
        for (Qor_BasicArtNetDevice* device : _devices)
            if (same(device)) return true;
    }
    // The library's own virtual nodes answer other nodes' polls from this machine: their
    // replies never make found nodes.
    Qor_NetworksManager* manager = networks();
    if (!manager || !manager->isMineIpAddress(sender)) return false;
    Qor_RWLLocker reader(&_virtualLock);
    return std::any_of(_virtualDevices.begin(), _virtualDevices.end(), same);
}

bool Qor_ArtNetBus::pRoomForNode(const DeviceReference& reference) {
    size_t found = 0;
    {
        Qor_RWLLocker reader(&_devicesLock);
        found = static_cast<size_t>(
            std::count_if(_devices.begin(), _devices.end(),
                          [](Qor_BasicArtNetDevice* device) { return !isVirtualDevice(device); }));
    }
    const uint32_t cap = _maxDiscoveredNodes.load();
    if (found < cap) {
        _nodeCapLogged = false;
        return true;
    }
    // Only the receive thread gets here: the flag needs no lock.
    if (!_nodeCapLogged)
        QOR_ERROR_LINE(this, "Art-Net node limit of " << cap << " reached: the reply from "
                                                      << reference.sender.toString()
                                                      << " and further new nodes are not listed");
    _nodeCapLogged = true;
    return false;
}

void Qor_ArtNetBus::pFollowMovedNode(const DeviceReference& reference) {
    const Qor_HostAddress named((static_cast<uint32_t>(reference.reply.ip[0]) << 24) |
                                (static_cast<uint32_t>(reference.reply.ip[1]) << 16) |
                                (static_cast<uint32_t>(reference.reply.ip[2]) << 8) |
                                reference.reply.ip[3]);
    // A node that got a new address (DHCP, a new IP configuration) announces it from there; a
    // reply naming another host than its sender moves nothing.
    if (!reference.sender.isIpv4() || named != reference.sender) return;
    // A reply too short to hold a MAC reads six zero bytes, which name no node either: any
    // such node would be taken for the one that moved.
    static constexpr uint8_t noMac[6] = {};
    if (reference.shortReply || std::memcmp(reference.reply.mac, noMac, 6) == 0) return;
    Qor_RWLLocker writer(_devicesLock, Qor_ReadWriteLock::Write);
    for (auto it = _devices.begin(); it != _devices.end(); ++it) {
        auto* node = dynamic_cast<Qor_ArtNetDevice*>(*it);
        if (!node) continue;
        std::vector<uint8_t> mac;
        node->getMac(mac);
        if (std::memcmp(mac.data(), reference.reply.mac, 6) != 0) continue;
        if (node->getLocalNetworkAddress() == reference.sender) return;
        // Looked up where it is now (its path names its address), and listed in its place.
        Qor_LibraryServices::get().removeDevicePathUid(node);
        node->moveTo(reference.sender);
        _devices.erase(it);
        pListInAddressOrder(node);
        Qor_LibraryServices::get().recordDevicePathUid(node);
        return;
    }
}

void Qor_ArtNetBus::checkThenAddDevice(const DeviceReference& reference) {
    Qor_ArtNetDevice* device = factoryArtNetDevice(reference);
    if (!device) return;
    addDevice(device);
    emitOnBusDeviceFound(Qor_SupportState_Usable, device->getShortName(),
                         "IP: " + device->getLocalNetworkAddress().toString());
}

void Qor_ArtNetBus::checkNewDeviceReference(const DeviceReference& reference) {
    Qor_ArtNetDevice* device = factoryArtNetDevice(reference);
    if (!device) return;
    const std::string text =
        "Name: " + device->getShortName() + "\nIP: " + device->getLocalNetworkAddress().toString();
    if (emitOnDeviceArrival(device, Qor_SupportState_Usable, device->getDeviceTypeName(), text)) {
        addDevice(device);
        emitOnDeviceListChanged();
        return;
    }
    Qor_Device::DeleteDeviceAndNull(device);
}

Qor_ArtNetDevice* Qor_ArtNetBus::factoryArtNetDevice(const DeviceReference& reference) {
    Qor_NetworksManager* manager = networks();
    Qor_HostAddress mask;
    if (manager && manager->haveReachableNetworks(reference.sender))
        mask = manager->getNetworkMaskForAddress(reference.sender);
    if (!mask.isValid()) {
        QOR_ERROR_LINE(this, " Cannot find network mask for IP" << reference.sender.toString()
                                                                << " for device "
                                                                << shortNameOf(reference.reply));
        emitMissConfiguredNetworkdevice(reference);
    }
    auto* device =
        new (std::nothrow) Qor_ArtNetDevice(this, reference.reply, reference.sender, mask);
    if (!device) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return nullptr;
    }
    if (reference.shortReply) device->setCrappyArtNetDevice();
    return device;
}

void Qor_ArtNetBus::emitMissConfiguredNetworkdevice(const DeviceReference& reference) {
    if (!_enumerating.load()) return;
    const std::string name = shortNameOf(reference.reply);
    std::string text = "a ArtNert device \"" + name + "\" with IP:" + reference.sender.toString() +
                       "\nis not reacheable, because this device is not properly configured to be "
                       "reach by one of the following network adapter(s):\n";
    if (Qor_NetworksManager* manager = networks())
        for (const Qor_Network* network : manager->getUsedNetworks())
            text += network->getName() + " " + network->getAddress().toString() + "/" +
                    network->getNetworkMask().toString() + "\n";
    emitOnBusDeviceFound(static_cast<Qor_SupportState>(10), "ArtNet " + name, text);
}

bool Qor_ArtNetBus::sendBroadcastPool() {
    Qor_UdpSocket* socket = getUdpSocket();
    if (!socket) return false;
    uint8_t packet[14] = {};
    writeHeader(packet, OpPoll);
    packet[12] = 6;
    Qor_NetworksManager* manager = networks();
    bool result = false;
    for (int round = 0; round < 3; ++round) {
        result = socket->sendBroadcast(
            packet, sizeof(packet), UdpPort,
            manager ? manager->getUsedNetworks() : Qor_NetworksManager::NetworkList(), this);
        Qor_Thread::msleep(20 + Qor_RandomGenerator::rand<uint32_t>() % 24);
        if (!result) break;
    }
    return result;
}

void Qor_ArtNetBus::delay() {
    const Qor_HighResolutionTimer timer;
    while (timer.getElapsedMilliSeconds() < 100 && _echoCount.load() <= _echoesSeen.load())
        Qor_Thread::msleep(10);
    _echoesSeen = _echoCount.load();
}
