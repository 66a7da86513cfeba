// Art-Net node, bus-configuration and virtual-node functions.

#include "ArtNet/Qor_ArtNetBusConfiguration.h"
#include "ArtNet/Qor_ArtNetInterface.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetInterface.h"
#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Network.h"
#include "ObjectModel/Qor_Device.h"
#include "Wrapper/C/Qor_CBind_ConfigurationChangedListener.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

#define QOR_CW_ARTNET(handle, ...) \
    QOR_CW_INTERFACE(artNet, Qor_ArtNetInterface, handle, __VA_ARGS__)
#define QOR_CW_VIRTUAL(handle, ...) \
    QOR_CW_INTERFACE(virtualNode, Qor_VirtualArtNetInterface, handle, __VA_ARGS__)
#define QOR_CW_CONFIGURATION(handle, ...) \
    QOR_CW_OBJECT(configuration, Qor_ArtNetBusConfiguration, handle, __VA_ARGS__)
// A second handle of the caller that does not resolve: error 67.
#define QOR_CW_ARGUMENT(var, Type, handle, ...)                                       \
    auto var = Qor_CWrapper::object<Type>(handle);                                    \
    if (!var) {                                                                       \
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__); \
        return __VA_ARGS__;                                                           \
    }

namespace {
using Types = Qor_ArtNetTypesAndConstants;

// A node the bus made lasts until the bus removes it: a lasting handle, all ones for none.
uint64_t nodeHandle(Qor_VirtualArtNetDevice* node) { return Qor_CWrapper::handleFor(node); }

// An index the bus or the node would take on trust: past the count, 23.
bool refusedIndex(uint64_t index, uint64_t count, uint32_t line) {
    if (index < count) return false;
    Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), line);
    return true;
}
}  // namespace

extern "C" {

uint8_t Qor_ArtNetInterface_setInput(uint64_t handle, uint8_t* input) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(input, 0)
    return artNet->setInput(input) ? 1 : 0;
}

uint16_t Qor_ArtNetInterface_getOem(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getOem();
}

char* Qor_ArtNetInterface_getOemName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    return Qor_CWrapper::newText(artNet->getOemName());
}

char* Qor_ArtNetInterface_getEstaName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    return Qor_CWrapper::newText(artNet->getEstaName());
}

char* Qor_ArtNetInterface_getShortName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    return Qor_CWrapper::newText(artNet->getShortName());
}

uint8_t Qor_ArtNetInterface_setShortName(uint64_t handle, const char* name) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(name, 0)
    return artNet->setShortName(name) ? 1 : 0;
}

char* Qor_ArtNetInterface_getLongName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    return Qor_CWrapper::newText(artNet->getLongName());
}

uint8_t Qor_ArtNetInterface_setLongName(uint64_t handle, const char* name) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(name, 0)
    return artNet->setLongName(name) ? 1 : 0;
}

char* Qor_ArtNetInterface_getNodeReport(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    return Qor_CWrapper::newText(artNet->getNodeReport());
}

uint8_t Qor_ArtNetInterface_setAddress(uint64_t handle, uint8_t net, uint8_t sub, uint8_t* inputs,
                                       uint8_t* outputs) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(inputs && outputs, 0)
    return artNet->setAddress(net, sub, inputs, outputs) ? 1 : 0;
}

uint8_t Qor_ArtNetInterface_setAddressNodeConfig(uint64_t handle, int8_t command) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->setAddressNodeConfig(command) ? 1 : 0;
}

void Qor_ArtNetInterface_setBroadcastSending(uint64_t handle, uint8_t on) {
    QOR_CW_ARTNET(handle)
    artNet->setBroadcastSending(on != 0);
}

uint8_t Qor_ArtNetInterface_getBroadcastSending(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getBroadcastSending() ? 1 : 0;
}

uint32_t Qor_ArtNetInterface_getPortCount(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getPortCount();
}

uint8_t Qor_ArtNetInterface_getNetSwitch(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getNetSwitch();
}

uint8_t Qor_ArtNetInterface_getSubSwitch(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getSubSwitch();
}

uint8_t Qor_ArtNetInterface_getPortInAddress(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getPortInAddress(port);
}

uint8_t Qor_ArtNetInterface_getPortOutAddress(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getPortOutAddress(port);
}

uint16_t Qor_ArtNetInterface_getCommonPortAddress(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getCommonPortAddress();
}

uint16_t Qor_ArtNetInterface_getCompletPortInAddress(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getCompletPortInAddress(port);
}

uint16_t Qor_ArtNetInterface_getCompletPortOutAddress(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getCompletPortOutAddress(port);
}

int32_t Qor_ArtNetInterface_getPortType(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getPortType(port);
}

uint8_t Qor_ArtNetInterface_canOuputDataFromArtNet(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->canOuputDataFromArtNet(port) ? 1 : 0;
}

uint8_t Qor_ArtNetInterface_canInputDataOntoArtNet(uint64_t handle, uint32_t port) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->canInputDataOntoArtNet(port) ? 1 : 0;
}

int32_t Qor_ArtNetInterface_getArtNetProtocol(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return static_cast<int32_t>(artNet->getArtNetProtocol());
}

int32_t Qor_ArtNetInterface_getStyleCode(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getStyleCode();
}

char* Qor_ArtNetInterface_getStyleName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    return Qor_CWrapper::newText(artNet->getStyleName());
}

// The interface is resolved first, so a bad handle makes no bridge.
void Qor_ArtNetInterface_addConfigurationChangedListener(uint64_t handle,
                                                         Qor_C_ConfigurationChangedListener* record,
                                                         void* user) {
    QOR_CW_ARTNET(handle)
    QOR_CW_POINTER(record)
    if (auto* port = Qor_CBind_ConfigurationChangedListener::create(*record, user, &record->_cbind))
        artNet->addConfigurationChangedListener(port);
}

// The bridge goes once a call running in it returns: a second removal names nothing (68).
void Qor_ArtNetInterface_removeConfigurationChangedListener(
    uint64_t handle, const Qor_C_ConfigurationChangedListener* record) {
    QOR_CW_ARTNET(handle)
    QOR_CW_POINTER(record)
    // The bridge stays, with its handle: a second removal changes nothing and raises nothing.
    QOR_CW_OBJECT(bridge, Qor_CBind_ConfigurationChangedListener, record->_cbind)
    bridge->markRemoved();
    if (Qor_Listener* port = bridge->getPort())
        artNet->removeConfigurationChangedListener(
            static_cast<Qor_CBind_ConfigurationChangedListener::Port*>(port));
}

uint8_t Qor_ArtNetInterface_isCrappyArtNetDevice(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->isCrappyArtNetDevice() ? 1 : 0;
}

uint16_t Qor_ArtNetInterface_getUdpPort(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getUdpPort();
}

void Qor_ArtNetInterface_setPerformPeriodicPool(uint64_t handle, uint8_t on) {
    QOR_CW_ARTNET(handle)
    artNet->setPerformPeriodicPool(on != 0);
}

uint8_t Qor_ArtNetInterface_getPerformPeriodicPool(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    return artNet->getPerformPeriodicPool() ? 1 : 0;
}

void Qor_ArtNetBusConfiguration_setEnumerationDelayTime(uint64_t handle, uint32_t delay) {
    QOR_CW_CONFIGURATION(handle)
    configuration->setEnumerationDelay(delay);
}

uint32_t Qor_ArtNetBusConfiguration_getEnumerationDelayTime(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle, 0)
    return configuration->getEnumerationDelay();
}

uint64_t Qor_ArtNetBusConfiguration_getVirtualDeviceCount(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle, 0)
    return configuration->getVirtualDeviceCount();
}

uint64_t Qor_ArtNetBusConfiguration_getVirtualDevice(uint64_t handle, uint32_t index) {
    QOR_CW_CONFIGURATION(handle, 0)
    if (refusedIndex(index, configuration->getVirtualDeviceCount(), __LINE__)) return QOR_NO_HANDLE;
    return nodeHandle(configuration->getVirtualDevice(index));
}

void Qor_ArtNetBusConfiguration_removeVirtualDeviceById(uint64_t handle, uint32_t index) {
    QOR_CW_CONFIGURATION(handle)
    if (index < configuration->getVirtualDeviceCount()) configuration->removeVirtualDevice(index);
}

void Qor_ArtNetBusConfiguration_removeAllVirtualDevice(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle)
    configuration->removeAllVirtualDevice();
}

uint64_t Qor_ArtNetBusConfiguration_addVirtualDevice(uint64_t handle, uint64_t address,
                                                     uint64_t mask) {
    QOR_CW_CONFIGURATION(handle, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(host, Qor_HostAddress, address, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(netmask, Qor_HostAddress, mask, QOR_NO_HANDLE)
    return nodeHandle(configuration->addVirtualDevice(*host.get(), *netmask.get()));
}

uint64_t Qor_ArtNetBusConfiguration_addVirtualBroadcastNode(uint64_t handle, uint64_t network) {
    QOR_CW_CONFIGURATION(handle, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(net, Qor_Network, network, QOR_NO_HANDLE)
    return nodeHandle(configuration->addVirtualBroadcastNode(*net.get()));
}

void Qor_ArtNetBusConfiguration_addVirtualBroadcastNodeForAllNetworkAdapter(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle)
    configuration->addVirtualBroadcastNodeForAllNetworkAdapters();
}

uint64_t Qor_ArtNetBusConfiguration_addController(uint64_t handle, uint64_t network,
                                                  const char* shortName, const char* longName,
                                                  uint32_t net, uint32_t sub, uint8_t patchPorts) {
    QOR_CW_CONFIGURATION(handle, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(adapter, Qor_Network, network, QOR_NO_HANDLE)
    QOR_CW_POINTER(shortName && longName, QOR_NO_HANDLE)
    return nodeHandle(configuration->addController(*adapter.get(), shortName, longName, net, sub,
                                                   patchPorts != 0));
}

void Qor_ArtNetBusConfiguration_addControllerForAllNetworkAdapter(uint64_t handle,
                                                                  const char* shortName,
                                                                  const char* longName) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_POINTER(shortName && longName)
    configuration->addControllerForAllNetworkAdapter(shortName, longName);
}

void Qor_ArtNetBusConfiguration_removeVirtualDevice(uint64_t handle, uint64_t device) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_ARGUMENT(node, Qor_Device, device)
    // The node's destruction does not wait for this thread's own pin.
    configuration->removeVirtualDevice(node.get());
}

void Qor_VirtualArtNetInterface_setReplyToPool(uint64_t handle, uint8_t on) {
    QOR_CW_VIRTUAL(handle)
    virtualNode->setReplyToPool(on != 0);
}

uint8_t Qor_VirtualArtNetInterface_isReplyingToPool(uint64_t handle) {
    QOR_CW_VIRTUAL(handle, 0)
    return virtualNode->isReplyingToPool() ? 1 : 0;
}

void Qor_VirtualArtNetInterface_setOemCode(uint64_t handle, uint16_t oem) {
    QOR_CW_VIRTUAL(handle)
    virtualNode->setOemCode(oem);
}

void Qor_VirtualArtNetInterface_setEstaName(uint64_t handle, const char* name) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_POINTER(name)
    virtualNode->setEstaName(name);
}

void Qor_VirtualArtNetInterface_setStyle(uint64_t handle, int32_t style) {
    QOR_CW_VIRTUAL(handle)
    virtualNode->setStyle(static_cast<Types::StyleCode>(style));
}

void Qor_VirtualArtNetInterface_setArtNetProtocol(uint64_t handle, uint32_t protocol) {
    QOR_CW_VIRTUAL(handle)
    virtualNode->setArtNetProtocol(protocol);
}

uint32_t Qor_VirtualArtNetInterface_addNewPort(uint64_t handle, int32_t type, uint8_t input,
                                               uint32_t inputAddress, uint8_t output,
                                               uint32_t outputAddress) {
    QOR_CW_VIRTUAL(handle, 0)
    return virtualNode->addNewPort(static_cast<Types::PortType>(type), input != 0,
                                   uint16_t(inputAddress), output != 0, uint16_t(outputAddress));
}

void Qor_VirtualArtNetInterface_removePort(uint64_t handle, uint32_t port) {
    QOR_CW_VIRTUAL(handle)
    if (port < virtualNode->getPortCount()) virtualNode->removePort(port);
}

void Qor_VirtualArtNetInterface_setPortAddress(uint64_t handle, uint32_t port, int32_t type,
                                               uint8_t input, uint32_t inputAddress, uint8_t output,
                                               uint32_t outputAddress) {
    QOR_CW_VIRTUAL(handle)
    if (refusedIndex(port, virtualNode->getPortCount(), __LINE__)) return;
    virtualNode->setPortAddress(port, static_cast<Types::PortType>(type), input != 0,
                                uint16_t(inputAddress), output != 0, uint16_t(outputAddress));
}

}  // extern "C"
