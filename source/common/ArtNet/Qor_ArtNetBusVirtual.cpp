/*
 * Creates, lists and removes the bus's virtual nodes. A node is configured completely before the
 * pointer overload of addVirtualDevice appends it to _virtualDevices, so other threads find it
 * there only once it is set up. _virtualLock guards that vector; methods that create a node also
 * hold the bus mutex and take it first. Removal unlists the node under the write lock and deletes
 * it after the release. The software profile decides whether an addition or a single removal is
 * announced to listeners.
 */
#include <algorithm>
#include <new>

#include "ArtNet/Qor_ArtNetBus.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "ObjectModel/Qor_SoftwareProfile.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"

namespace {

// An empty list stands for a missing library or networks manager, so the loops over adapters then
// add nothing.
Qor_NetworksManager::NetworkList usedNetworks() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    return manager ? manager->getUsedNetworks() : Qor_NetworksManager::NetworkList();
}

}  // namespace

// False without a library instance: a new node is still in _virtualDevices, but addDevice and the
// list-changed event are left out.
bool Qor_ArtNetBus::pUpdateOnManualChange() const {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library &&
           library->getSoftwareProfileOrStandard().updateDeviceListOnManualChange(getBusType());
}

Qor_VirtualArtNetDevice* Qor_ArtNetBus::pNewVirtual(const Qor_HostAddress& address,
                                                    const Qor_HostAddress& mask,
                                                    bool periodicPoll) {
    // A failed allocation gives null with the error set, so callers test the result before they
    // configure the node.
    auto* node = new (std::nothrow) Qor_VirtualArtNetDevice(this, address, mask, periodicPoll);
    if (!node) QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
    return node;
}

Qor_VirtualArtNetDevice* Qor_ArtNetBus::addVirtualDevice(const Qor_HostAddress& address,
                                                         const Qor_HostAddress& mask) {
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    Qor_VirtualArtNetDevice* node = pNewVirtual(address, mask, true);
    if (!node) return nullptr;
    node->setShortName("Virtual Device");
    node->setLongName("Virtual Device " + address.toString());
    addVirtualDevice(node);
    return node;
}

Qor_VirtualArtNetDevice* Qor_ArtNetBus::addVirtualBroadcastNode(const Qor_Network& network) {
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    const Qor_HostAddress broadcast = network.getNetworkBroadcastAddress();
    Qor_VirtualArtNetDevice* node = pNewVirtual(broadcast, network.getNetworkMask(), false);
    if (!node) return nullptr;
    node->setMac(0, network.getMacAddress());
    node->setShortName("Broadcast " + network.getName());
    node->setLongName("Virtual Broadcast Device " + network.getName() + " " + broadcast.toString());
    node->setArtNetProtocol(2);
    node->setReplyToPool(false);
    node->setBroadcastSending(false);
    node->setAutomaticPortCreation(true);
    node->setStyle(StyleCode_Node);
    addVirtualDevice(node);
    return node;
}

void Qor_ArtNetBus::addVirtualBroadcastNodeForAllNetworkAdapters() {
    for (const Qor_Network* network : usedNetworks())
        if (network && !network->isLoopBack()) addVirtualBroadcastNode(*network);
}

Qor_VirtualArtNetDevice* Qor_ArtNetBus::addController(const Qor_Network& network,
                                                      const std::string& shortName,
                                                      const std::string& longName, uint32_t net,
                                                      uint32_t subNet, bool createPorts) {
    Qor_MutexLocker bus(static_cast<Qor_Mutex*>(this));
    Qor_VirtualArtNetDevice* node =
        pNewVirtual(network.getAddress(), network.getNetworkMask(), true);
    if (!node) return nullptr;
    node->setMac(0, network.getMacAddress());
    node->setShortName(shortName);
    // An empty long name is built from the other two: "Desk" on a network named "eth0" gives "Desk
    // eth0".
    node->setLongName(longName.empty() ? shortName + " " + network.getName() : longName);
    if (createPorts) {
        // Seven bits of net and four of subNet leave the low four bits for the port: net 1 and
        // subNet 2 give 0x120, so the four ports get 0x120 to 0x123.
        const uint16_t common = static_cast<uint16_t>(((net & 0x7F) << 8) | ((subNet & 0x0F) << 4));
        for (uint16_t i = 0; i < 4; ++i)
            node->addNewPort(PortType_Dmx512, true, static_cast<uint16_t>(common | i), true,
                             static_cast<uint16_t>(common | i));
        uint8_t inputs[4] = {0, 1, 2, 3};
        uint8_t outputs[4] = {0, 1, 2, 3};
        node->setAddress(static_cast<uint8_t>(net), static_cast<uint8_t>(subNet), inputs, outputs);
    }
    node->setArtNetProtocol(3);
    node->setReplyToPool(true);
    node->setBroadcastSending(true);
    node->setArtNetProtocol(0);
    node->setAutomaticPortCreation(false);
    node->setStyle(StyleCode_Controller);
    addVirtualDevice(node);
    return node;
}

void Qor_ArtNetBus::addControllerForAllNetworkAdapter(const std::string& shortName,
                                                      const std::string& longName) {
    // Null entries and the loopback are passed over, and an adapter whose node fails does not stop
    // the rest. Each controller gets net 0 and subNet 0, hence port addresses 0 to 3.
    for (const Qor_Network* network : usedNetworks())
        if (network && !network->isLoopBack())
            addController(*network, shortName, longName, 0, 0, true);
}

void Qor_ArtNetBus::addVirtualDevice(Qor_VirtualArtNetDevice* device) {
    if (!device) return;
    {
        // The lock covers the append alone: the listeners run without it, so one of them can call
        // getVirtualDevice, which takes the same lock.
        Qor_RWLLocker writer(_virtualLock, Qor_ReadWriteLock::Write);
        _virtualDevices.push_back(device);
    }
    if (pUpdateOnManualChange()) {
        addDevice(device);
        emitOnDeviceListChanged();
    }
}

Qor_VirtualArtNetDevice* Qor_ArtNetBus::getVirtualDevice(uint32_t index) {
    // The range check and the read share one lock, so a removal cannot come between them. The
    // pointer is good only until its node is removed.
    Qor_RWLLocker reader(&_virtualLock);
    return index < _virtualDevices.size() ? _virtualDevices[index] : nullptr;
}

uint32_t Qor_ArtNetBus::getVirtualDeviceCount() {
    Qor_RWLLocker reader(&_virtualLock);
    return static_cast<uint32_t>(_virtualDevices.size());
}

void Qor_ArtNetBus::removeVirtualDevice(uint32_t index) {
    Qor_VirtualArtNetDevice* node = nullptr;
    {
        Qor_RWLLocker writer(_virtualLock, Qor_ReadWriteLock::Write);
        if (index >= _virtualDevices.size()) return;
        // Read before the erase, after which the index names the following node or none.
        node = _virtualDevices[index];
        _virtualDevices.erase(_virtualDevices.begin() + index);
        pRemoveDevice(node, false, true);
    }
    if (pUpdateOnManualChange()) emitOnDeviceListChanged();
    deleteDevice(node);
}

void Qor_ArtNetBus::removeVirtualDevice(Qor_Device* device) {
    Qor_VirtualArtNetDevice* node = nullptr;
    {
        Qor_RWLLocker writer(_virtualLock, Qor_ReadWriteLock::Write);
        auto it = std::find_if(_virtualDevices.begin(), _virtualDevices.end(),
                               [device](Qor_VirtualArtNetDevice* listed) {
                                   // Listed pointers are converted to the base class for the
                                   // comparison, so the argument is neither dereferenced nor cast
                                   // down. A device that is not listed changes nothing.
                                   return static_cast<Qor_Device*>(listed) == device;
                               });
        if (it == _virtualDevices.end()) return;
        node = *it;
        _virtualDevices.erase(it);
        pRemoveDevice(node, false, true);
    }
    if (pUpdateOnManualChange()) emitOnDeviceListChanged();
    deleteDevice(node);
}

void Qor_ArtNetBus::removeAllVirtualDevice() {
    std::vector<Qor_VirtualArtNetDevice*> nodes;
    {
        Qor_RWLLocker writer(_virtualLock, Qor_ReadWriteLock::Write);
        // The swap empties the shared list in one step and leaves the nodes in a local one, so the
        // deletions below need no lock.
        nodes.swap(_virtualDevices);
        for (Qor_VirtualArtNetDevice* node : nodes) pRemoveDevice(node, false, true);
    }
    for (Qor_VirtualArtNetDevice* node : nodes) deleteDevice(node);
}
