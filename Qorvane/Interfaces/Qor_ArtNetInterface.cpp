#include "Qorvane/Interfaces/Qor_ArtNetInterface.h"

#include "Qorvane/BindConfigurationChangedListener.h"
#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::ArtNet,
    [](uint64_t handle) { return std::make_shared<Qor_ArtNetInterface>(handle); }};
}  // namespace

Qor_ArtNetInterface::~Qor_ArtNetInterface() {
    // The library must not call a bridge that is gone; one it never took (no listener
    // handle in its record) is not asked about, so the thread's last error stays.
    for (const auto& bridge : _listBindConfigurationChangedListener)
        if (bridge->record()->_cbind != 0)
            Qor_ArtNetInterface_removeConfigurationChangedListener(handle, bridge->record());
}

bool Qor_ArtNetInterface::setInput(uint8_t* input) {
    return Qor_ArtNetInterface_setInput(handle, input) != 0;
}

uint16_t Qor_ArtNetInterface::getOem() const { return Qor_ArtNetInterface_getOem(handle); }

std::string Qor_ArtNetInterface::getOemName() const {
    return Qor_Text::takeBuffer(Qor_ArtNetInterface_getOemName(handle));
}

std::string Qor_ArtNetInterface::getEstaName() const {
    return Qor_Text::takeBuffer(Qor_ArtNetInterface_getEstaName(handle));
}

std::string Qor_ArtNetInterface::getShortName() const {
    return Qor_Text::takeBuffer(Qor_ArtNetInterface_getShortName(handle));
}

bool Qor_ArtNetInterface::setShortName(const std::string& aName) {
    return Qor_ArtNetInterface_setShortName(handle, aName.c_str()) != 0;
}

std::string Qor_ArtNetInterface::getLongName() const {
    return Qor_Text::takeBuffer(Qor_ArtNetInterface_getLongName(handle));
}

bool Qor_ArtNetInterface::setLongName(const std::string& aName) {
    return Qor_ArtNetInterface_setLongName(handle, aName.c_str()) != 0;
}

std::string Qor_ArtNetInterface::getNodeReport() const {
    return Qor_Text::takeBuffer(Qor_ArtNetInterface_getNodeReport(handle));
}

bool Qor_ArtNetInterface::setAddress(uint8_t netSwitch, uint8_t SubSwitch, uint8_t* SwIn,
                                     uint8_t* SwOut) {
    return Qor_ArtNetInterface_setAddress(handle, netSwitch, SubSwitch, SwIn, SwOut) != 0;
}

bool Qor_ArtNetInterface::setAddressNodeConfig(int8_t command) {
    return Qor_ArtNetInterface_setAddressNodeConfig(handle, command) != 0;
}

void Qor_ArtNetInterface::setBrodcastSending(bool on) {
    Qor_ArtNetInterface_setBroadcastSending(handle, on ? 1 : 0);
}

bool Qor_ArtNetInterface::getBrodcastSending() const {
    return Qor_ArtNetInterface_getBroadcastSending(handle) != 0;
}

uint32_t Qor_ArtNetInterface::getPortCount() const {
    return Qor_ArtNetInterface_getPortCount(handle);
}

uint8_t Qor_ArtNetInterface::getNetSwitch() const {
    return Qor_ArtNetInterface_getNetSwitch(handle);
}

uint8_t Qor_ArtNetInterface::getSubSwitch() const {
    return Qor_ArtNetInterface_getSubSwitch(handle);
}

uint8_t Qor_ArtNetInterface::getPortInAddress(uint32_t port) const {
    return Qor_ArtNetInterface_getPortInAddress(handle, port);
}

uint8_t Qor_ArtNetInterface::getPortOutAddress(uint32_t port) const {
    return Qor_ArtNetInterface_getPortOutAddress(handle, port);
}

uint16_t Qor_ArtNetInterface::getCommonPortAddress() const {
    return Qor_ArtNetInterface_getCommonPortAddress(handle);
}

uint16_t Qor_ArtNetInterface::getCompletPortInAddress(uint32_t port) const {
    return Qor_ArtNetInterface_getCompletPortInAddress(handle, port);
}

uint16_t Qor_ArtNetInterface::getCompletPortOutAddress(uint32_t port) const {
    return Qor_ArtNetInterface_getCompletPortOutAddress(handle, port);
}

int32_t Qor_ArtNetInterface::getPortType(uint32_t port) const {
    return Qor_ArtNetInterface_getPortType(handle, port);
}

bool Qor_ArtNetInterface::canOuputDataFromArtNet(uint32_t port) const {
    return Qor_ArtNetInterface_canOuputDataFromArtNet(handle, port) != 0;
}

bool Qor_ArtNetInterface::canInputDataOntoArtNet(uint32_t port) const {
    return Qor_ArtNetInterface_canInputDataOntoArtNet(handle, port) != 0;
}

int32_t Qor_ArtNetInterface::getArtNetProtocol() const {
    return Qor_ArtNetInterface_getArtNetProtocol(handle);
}

int32_t Qor_ArtNetInterface::getStyleCode() const {
    return Qor_ArtNetInterface_getStyleCode(handle);
}

std::string Qor_ArtNetInterface::getStyleName() const {
    return Qor_Text::takeBuffer(Qor_ArtNetInterface_getStyleName(handle));
}

void Qor_ArtNetInterface::addConfigurationChangedListener(
    const std::shared_ptr<ConfigurationChangedListener>& l) {
    if (!l) return;
    auto bridge = Qor_Bridge::make<BindConfigurationChangedListener>(l);
    std::lock_guard<std::mutex> lock(_mutex);
    _listBindConfigurationChangedListener.push_back(bridge);
    Qor_ArtNetInterface_addConfigurationChangedListener(handle, bridge->record(), bridge->user());
}

void Qor_ArtNetInterface::removeConfigurationChangedListener(
    const std::shared_ptr<ConfigurationChangedListener>& l) {
    std::shared_ptr<BindConfigurationChangedListener> bridge;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto& list = _listBindConfigurationChangedListener;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->listener() == l) {
                bridge = *it;
                list.erase(std::next(it).base());
                break;
            }
    }
    // Pinned calls running now keep the bridge alive past this point.
    if (bridge) Qor_ArtNetInterface_removeConfigurationChangedListener(handle, bridge->record());
}

size_t Qor_ArtNetInterface::configurationChangedListenerCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listBindConfigurationChangedListener.size();
}

bool Qor_ArtNetInterface::isCrappyArtNetDevice() const {
    return Qor_ArtNetInterface_isCrappyArtNetDevice(handle) != 0;
}

uint16_t Qor_ArtNetInterface::getUdpPort() const { return Qor_ArtNetInterface_getUdpPort(handle); }

void Qor_ArtNetInterface::setPerformPeriodicPool(bool on) {
    Qor_ArtNetInterface_setPerformPeriodicPool(handle, on ? 1 : 0);
}

bool Qor_ArtNetInterface::getPerformPeriodicPool() const {
    return Qor_ArtNetInterface_getPerformPeriodicPool(handle) != 0;
}

}  // namespace Qorvane
