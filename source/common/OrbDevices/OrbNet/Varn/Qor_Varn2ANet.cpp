#include "OrbDevices/OrbNet/Varn/Qor_Varn2ANet.h"

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/Varn/Qor_VarnRotarySwitch.h"

namespace {

// The bus builds this model for its device type from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Varn2A,
                                 &Qor_Varn2ANet::createDiscovered, &Qor_Varn2ANet::createManual);
    return true;
}();

}  // namespace

Qor_Varn2ANet::Qor_Varn2ANet(const Qor_HostAddress& address, const Qor_HostAddress& mask,
                             Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Varn2ANet(Qor_OrbNetDevicePlace::discovered(address, mask, info.directPort), bus, info) {}

Qor_Varn2ANet::Qor_Varn2ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                             Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Varn2ANet(Qor_OrbNetDevicePlace::byHand(reference), bus, info) {}

Qor_Varn2ANet::Qor_Varn2ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                             const DeviceInfo4& info)
    : Qor_Object(Qor_Varn2ANetTraits::Name),
      Qor_OrbEthernetInterface(this),
      Qor_NsaSpecificationTemplateForZuv<Qor_Varn2A>(this),
      Qor_OrbRtc(this),
      Qor_OrbInternetInterface(this),
      Qor_OrbNetRtc(this),
      Base(place, bus, info) {}

Qor_Varn2ANet::~Qor_Varn2ANet() = default;

Qor_OrbNetDevice* Qor_Varn2ANet::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                  const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                  const DeviceInfo4& record) {
    auto* device = new (std::nothrow) Qor_Varn2ANet(address, mask, bus, record);
    if (device) device->updateDeviceInfo(record);
    return device;
}

Qor_OrbNetDevice* Qor_Varn2ANet::createManual(
    NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    auto* device = new (std::nothrow) Qor_Varn2ANet(reference, bus, record);
    if (device) device->updateDeviceInfo(record);
    return device;
}

std::string Qor_Varn2ANet::getSliderName(unsigned int index) const {
    return Qor_VarnRotarySwitch::name(index);
}

unsigned int Qor_Varn2ANet::getSliderMax(unsigned int index) const {
    return Qor_VarnRotarySwitch::maximum(index);
}

bool Qor_Varn2ANet::readSliderState(unsigned int index, bool& flag, unsigned int& value) {
    return Qor_VarnRotarySwitch::read(index, getState()[2], flag, value);
}
