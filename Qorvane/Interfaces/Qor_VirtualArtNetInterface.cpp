#include "Qorvane/Interfaces/Qor_VirtualArtNetInterface.h"

#include <cstdint>

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::VirtualArtNet,
    [](uint64_t handle) { return std::make_shared<Qor_VirtualArtNetInterface>(handle); }};

// Port addresses are 16-bit in the library.
uint32_t address16(uint64_t address) { return static_cast<uint16_t>(address); }
// An index past 32 bits is past any port list: the library refuses it, where a cut one would
// name a port at the start of the list.
uint32_t listIndex(uint64_t index) {
    return index > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
}
}  // namespace

void Qor_VirtualArtNetInterface::setReplyToPool(bool replyToPool) {
    Qor_VirtualArtNetInterface_setReplyToPool(handle, replyToPool ? 1 : 0);
}

bool Qor_VirtualArtNetInterface::isReplyingToPool() const {
    return Qor_VirtualArtNetInterface_isReplyingToPool(handle) != 0;
}

void Qor_VirtualArtNetInterface::setOemCode(uint16_t aOemCode) {
    Qor_VirtualArtNetInterface_setOemCode(handle, aOemCode);
}

void Qor_VirtualArtNetInterface::setEstaName(const std::string& aName) {
    Qor_VirtualArtNetInterface_setEstaName(handle, aName.c_str());
}

void Qor_VirtualArtNetInterface::setStyle(StyleCode aStyleCode) {
    Qor_VirtualArtNetInterface_setStyle(handle, static_cast<int32_t>(aStyleCode));
}

void Qor_VirtualArtNetInterface::setArtNetProtocol(uint64_t aArtNetProtocol) {
    Qor_VirtualArtNetInterface_setArtNetProtocol(handle, static_cast<uint32_t>(aArtNetProtocol));
}

uint64_t Qor_VirtualArtNetInterface::addNewPort(PortType type, bool input, uint64_t portInAddress,
                                                bool output, uint64_t portOutAddress) {
    return Qor_VirtualArtNetInterface_addNewPort(handle, static_cast<int32_t>(type), input ? 1 : 0,
                                                 address16(portInAddress), output ? 1 : 0,
                                                 address16(portOutAddress));
}

void Qor_VirtualArtNetInterface::removePort(uint64_t portIndex) {
    Qor_VirtualArtNetInterface_removePort(handle, listIndex(portIndex));
}

void Qor_VirtualArtNetInterface::setPortAddress(uint64_t portIndex, PortType type, bool input,
                                                uint64_t portInAddress, bool output,
                                                uint64_t portOutAddress) {
    Qor_VirtualArtNetInterface_setPortAddress(
        handle, listIndex(portIndex), static_cast<int32_t>(type), input ? 1 : 0,
        address16(portInAddress), output ? 1 : 0, address16(portOutAddress));
}

}  // namespace Qorvane
