#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Qorvane/Qor_Interface.h"
#include "Qorvane/Qor_Listeners.h"

namespace Qorvane {

class BindConfigurationChangedListener;

// An Art-Net node found on the Art-Net bus or played by the library (interface type 2).
class Qor_ArtNetInterface : public Qor_Interface {
public:
    // The library's port protocols and node styles.
    enum class PortType : int32_t {
        DMX512 = 0,
        MIDI = 1,
        Avab = 2,
        ColortranCMX = 3,
        ADB625 = 4,
        ArtNet = 5,
    };
    enum class StyleCode : int32_t {
        Node = 0,
        Controller = 1,
        MediaServer = 2,
        Route = 3,
        Backup = 4,
        Config = 5,
        Visual = 6,
    };

    explicit Qor_ArtNetInterface(uint64_t handle) : Qor_Interface(handle) {}
    // Unregisters the listeners still registered through this object.
    ~Qor_ArtNetInterface() override;

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::ArtNet; }
    // The library has no name function for Art-Net nodes: "".
    std::string getInterfaceName() const override { return std::string(); }
    // The node's four per-port input settings, passed unchanged.
    bool setInput(uint8_t* input);
    uint16_t getOem() const;
    std::string getOemName() const;
    std::string getEstaName() const;
    std::string getShortName() const;
    bool setShortName(const std::string& aName);
    std::string getLongName() const;
    bool setLongName(const std::string& aName);
    std::string getNodeReport() const;
    // SwIn and SwOut point to four writable bytes each, which the library may rewrite.
    bool setAddress(uint8_t netSwitch, uint8_t SubSwitch, uint8_t* SwIn, uint8_t* SwOut);
    bool setAddressNodeConfig(int8_t command);
    void setBrodcastSending(bool on);
    bool getBrodcastSending() const;
    uint32_t getPortCount() const;
    uint8_t getNetSwitch() const;
    uint8_t getSubSwitch() const;
    uint8_t getPortInAddress(uint32_t port) const;
    uint8_t getPortOutAddress(uint32_t port) const;
    uint16_t getCommonPortAddress() const;
    uint16_t getCompletPortInAddress(uint32_t port) const;
    uint16_t getCompletPortOutAddress(uint32_t port) const;
    // The protocol (low 6 bits); 63 for no such port.
    int32_t getPortType(uint32_t port) const;
    bool canOuputDataFromArtNet(uint32_t port) const;
    bool canInputDataOntoArtNet(uint32_t port) const;
    int32_t getArtNetProtocol() const;
    int32_t getStyleCode() const;
    std::string getStyleName() const;
    // Each add makes a bridge of its own; a listener added twice is told twice.
    void addConfigurationChangedListener(const std::shared_ptr<ConfigurationChangedListener>& l);
    // Removes the latest registration of that listener (by identity); others are ignored.
    void removeConfigurationChangedListener(const std::shared_ptr<ConfigurationChangedListener>& l);
    bool isCrappyArtNetDevice() const;
    uint16_t getUdpPort() const;
    void setPerformPeriodicPool(bool on);
    bool getPerformPeriodicPool() const;

    size_t configurationChangedListenerCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<BindConfigurationChangedListener>>
        _listBindConfigurationChangedListener;
};

}  // namespace Qorvane
