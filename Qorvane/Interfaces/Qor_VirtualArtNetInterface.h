#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/Interfaces/Qor_ArtNetInterface.h"

namespace Qorvane {

// A virtual Art-Net node the library plays (interface type 18): its identity and ports.
// Wider numbers are narrowed to the library's widths, an index past 32 bits naming no port;
// callers pass values that fit.
class Qor_VirtualArtNetInterface : public Qor_ArtNetInterface {
public:
    explicit Qor_VirtualArtNetInterface(uint64_t handle) : Qor_ArtNetInterface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::VirtualArtNet; }
    void setReplyToPool(bool replyToPool);
    bool isReplyingToPool() const;
    void setOemCode(uint16_t aOemCode);
    // The library keeps at most two characters.
    void setEstaName(const std::string& aName);
    void setStyle(StyleCode aStyleCode);
    void setArtNetProtocol(uint64_t aArtNetProtocol);
    // The new port's index: the number of ports before.
    uint64_t addNewPort(PortType type, bool input, uint64_t portInAddress, bool output,
                        uint64_t portOutAddress);
    void removePort(uint64_t portIndex);
    void setPortAddress(uint64_t portIndex, PortType type, bool input, uint64_t portInAddress,
                        bool output, uint64_t portOutAddress);
};

}  // namespace Qorvane
