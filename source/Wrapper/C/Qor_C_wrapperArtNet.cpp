// Art-Net node, bus-configuration and virtual-node functions. The library has no
// Art-Net classes yet: every function checks its handles and pointers, then answers 19.

#include "Qor_BusConfiguration.h"
#include "Qor_Device.h"
#include "Qor_HostAddress.h"
#include "Qor_Interface.h"
#include "Qor_Network.h"
#include "Wrapper/C/Qor_CBind_ConfigurationChangedListener.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

#define QOR_CW_ARTNET(handle, ...) \
    QOR_CW_INTERFACE_OF(artNet, Qor_InterfaceType_ArtNet, handle, __VA_ARGS__)
#define QOR_CW_VIRTUAL(handle, ...) \
    QOR_CW_INTERFACE_OF(virtualNode, Qor_InterfaceType_VirtualArtNet, handle, __VA_ARGS__)
#define QOR_CW_CONFIGURATION(handle, ...) \
    QOR_CW_OBJECT(configuration, Qor_BusConfiguration, handle, __VA_ARGS__)
// A second handle of the caller that does not resolve: error 67.
#define QOR_CW_ARGUMENT(var, Type, handle, ...)                                       \
    auto var = Qor_CWrapper::object<Type>(handle);                                    \
    if (!var) {                                                                       \
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__); \
        return __VA_ARGS__;                                                           \
    }

extern "C" {

uint8_t Qor_ArtNetInterface_setInput(uint64_t handle, uint8_t* input) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(input, 0)
    QOR_CW_NOT_BUILT(0);
}

uint16_t Qor_ArtNetInterface_getOem(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

char* Qor_ArtNetInterface_getOemName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    QOR_CW_NOT_BUILT(nullptr);
}

char* Qor_ArtNetInterface_getEstaName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    QOR_CW_NOT_BUILT(nullptr);
}

char* Qor_ArtNetInterface_getShortName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    QOR_CW_NOT_BUILT(nullptr);
}

uint8_t Qor_ArtNetInterface_setShortName(uint64_t handle, const char* name) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(name, 0)
    QOR_CW_NOT_BUILT(0);
}

char* Qor_ArtNetInterface_getLongName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    QOR_CW_NOT_BUILT(nullptr);
}

uint8_t Qor_ArtNetInterface_setLongName(uint64_t handle, const char* name) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(name, 0)
    QOR_CW_NOT_BUILT(0);
}

char* Qor_ArtNetInterface_getNodeReport(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    QOR_CW_NOT_BUILT(nullptr);
}

uint8_t Qor_ArtNetInterface_setAddress(uint64_t handle, uint8_t, uint8_t, uint8_t* inputs,
                                       uint8_t* outputs) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_POINTER(inputs && outputs, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_setAddressNodeConfig(uint64_t handle, int8_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

void Qor_ArtNetInterface_setBroadcastSending(uint64_t handle, uint8_t) {
    QOR_CW_ARTNET(handle)
    QOR_CW_NOT_BUILT();
}

uint8_t Qor_ArtNetInterface_getBroadcastSending(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint32_t Qor_ArtNetInterface_getPortCount(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_getNetSwitch(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_getSubSwitch(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_getPortInAddress(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_getPortOutAddress(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint16_t Qor_ArtNetInterface_getCommonPortAddress(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint16_t Qor_ArtNetInterface_getCompletPortInAddress(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint16_t Qor_ArtNetInterface_getCompletPortOutAddress(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

int32_t Qor_ArtNetInterface_getPortType(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_canOuputDataFromArtNet(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint8_t Qor_ArtNetInterface_canInputDataOntoArtNet(uint64_t handle, uint32_t) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

int32_t Qor_ArtNetInterface_getArtNetProtocol(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

int32_t Qor_ArtNetInterface_getStyleCode(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

char* Qor_ArtNetInterface_getStyleName(uint64_t handle) {
    QOR_CW_ARTNET(handle, nullptr)
    QOR_CW_NOT_BUILT(nullptr);
}

void Qor_ArtNetInterface_addConfigurationChangedListener(uint64_t handle,
                                                         Qor_C_ConfigurationChangedListener* record,
                                                         void*) {
    QOR_CW_ARTNET(handle)
    QOR_CW_POINTER(record)
    QOR_CW_NOT_BUILT();
}

void Qor_ArtNetInterface_removeConfigurationChangedListener(
    uint64_t handle, const Qor_C_ConfigurationChangedListener* record) {
    QOR_CW_ARTNET(handle)
    QOR_CW_POINTER(record)
    QOR_CW_OBJECT(bridge, Qor_CBind_ConfigurationChangedListener, record->_cbind)
    QOR_CW_NOT_BUILT();
}

uint8_t Qor_ArtNetInterface_isCrappyArtNetDevice(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint16_t Qor_ArtNetInterface_getUdpPort(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

void Qor_ArtNetInterface_setPerformPeriodicPool(uint64_t handle, uint8_t) {
    QOR_CW_ARTNET(handle)
    QOR_CW_NOT_BUILT();
}

uint8_t Qor_ArtNetInterface_getPerformPeriodicPool(uint64_t handle) {
    QOR_CW_ARTNET(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

void Qor_ArtNetBusConfiguration_setEnumerationDelayTime(uint64_t handle, uint32_t) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_NOT_BUILT();
}

uint32_t Qor_ArtNetBusConfiguration_getEnumerationDelayTime(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint64_t Qor_ArtNetBusConfiguration_getVirtualDeviceCount(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

uint64_t Qor_ArtNetBusConfiguration_getVirtualDevice(uint64_t handle, uint32_t) {
    QOR_CW_CONFIGURATION(handle, 0)
    QOR_CW_NOT_BUILT(QOR_NO_HANDLE);
}

void Qor_ArtNetBusConfiguration_removeVirtualDeviceById(uint64_t handle, uint32_t) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_NOT_BUILT();
}

void Qor_ArtNetBusConfiguration_removeAllVirtualDevice(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_NOT_BUILT();
}

uint64_t Qor_ArtNetBusConfiguration_addVirtualDevice(uint64_t handle, uint64_t address,
                                                     uint64_t mask) {
    QOR_CW_CONFIGURATION(handle, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(host, Qor_HostAddress, address, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(netmask, Qor_HostAddress, mask, QOR_NO_HANDLE)
    QOR_CW_NOT_BUILT(QOR_NO_HANDLE);
}

uint64_t Qor_ArtNetBusConfiguration_addVirtualBroadcastNode(uint64_t handle, uint64_t network) {
    QOR_CW_CONFIGURATION(handle, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(net, Qor_Network, network, QOR_NO_HANDLE)
    QOR_CW_NOT_BUILT(QOR_NO_HANDLE);
}

void Qor_ArtNetBusConfiguration_addVirtualBroadcastNodeForAllNetworkAdapter(uint64_t handle) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_NOT_BUILT();
}

uint64_t Qor_ArtNetBusConfiguration_addController(uint64_t handle, uint64_t network,
                                                  const char* shortName, const char* longName,
                                                  uint32_t, uint32_t, uint8_t) {
    QOR_CW_CONFIGURATION(handle, QOR_NO_HANDLE)
    QOR_CW_ARGUMENT(net, Qor_Network, network, QOR_NO_HANDLE)
    QOR_CW_POINTER(shortName && longName, QOR_NO_HANDLE)
    QOR_CW_NOT_BUILT(QOR_NO_HANDLE);
}

void Qor_ArtNetBusConfiguration_addControllerForAllNetworkAdapter(uint64_t handle,
                                                                  const char* shortName,
                                                                  const char* longName) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_POINTER(shortName && longName)
    QOR_CW_NOT_BUILT();
}

void Qor_ArtNetBusConfiguration_removeVirtualDevice(uint64_t handle, uint64_t device) {
    QOR_CW_CONFIGURATION(handle)
    QOR_CW_ARGUMENT(node, Qor_Device, device)
    QOR_CW_NOT_BUILT();
}

void Qor_VirtualArtNetInterface_setReplyToPool(uint64_t handle, uint8_t) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_NOT_BUILT();
}

uint8_t Qor_VirtualArtNetInterface_isReplyingToPool(uint64_t handle) {
    QOR_CW_VIRTUAL(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

void Qor_VirtualArtNetInterface_setOemCode(uint64_t handle, uint16_t) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_NOT_BUILT();
}

void Qor_VirtualArtNetInterface_setEstaName(uint64_t handle, const char* name) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_POINTER(name)
    QOR_CW_NOT_BUILT();
}

void Qor_VirtualArtNetInterface_setStyle(uint64_t handle, int32_t) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_NOT_BUILT();
}

void Qor_VirtualArtNetInterface_setArtNetProtocol(uint64_t handle, uint32_t) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_NOT_BUILT();
}

uint32_t Qor_VirtualArtNetInterface_addNewPort(uint64_t handle, int32_t, uint8_t, uint32_t, uint8_t,
                                               uint32_t) {
    QOR_CW_VIRTUAL(handle, 0)
    QOR_CW_NOT_BUILT(0);
}

void Qor_VirtualArtNetInterface_removePort(uint64_t handle, uint32_t) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_NOT_BUILT();
}

void Qor_VirtualArtNetInterface_setPortAddress(uint64_t handle, uint32_t, int32_t, uint8_t,
                                               uint32_t, uint8_t, uint32_t) {
    QOR_CW_VIRTUAL(handle)
    QOR_CW_NOT_BUILT();
}

}  // extern "C"
