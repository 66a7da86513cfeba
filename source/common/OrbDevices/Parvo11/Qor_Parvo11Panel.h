#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoPortInterface.h"
#include "OrbDevices/Parvo11/Qor_Parvo11FirmwareHolder.h"
#include "Ressources/Qor_Ressources.h"

// What a Parvo 11 leaf answers from its model whatever the transport: the identity and
// picture of T, the firmware of M's holder (channels 0 to 2; any other fails with 28) and
// the front panel over the Port mixin's N state bytes: the 16 port inputs are bytes 0 and
// 1, the buttons bytes 2 and 3 when N is 4, byte 2 when N is 3, all active low.
template <typename M, size_t N, typename T, typename Port>
class Qor_Parvo11Panel : public virtual M, public Port {
public:
    using OutputDescription = Qor_IoPortInterface::OutputDescription;

    template <typename Device>
    explicit Qor_Parvo11Panel(Device* device) : Port(device) {}

    Qor_DeviceTypeId getDeviceTypeId() const override { return T::DeviceType; }
    // Read once from "images.xrc"; empty when the resource is missing.
    std::string getSVG() const {
        static const std::string picture = [] {
            Qor_Ressources* store = Qor_Ressources::getInstance();
            return store ? store->readStringRessource("images.xrc", T::Picture) : std::string();
        }();
        return picture;
    }
    std::vector<OutputDescription> getOutputDescriptionVector() const override {
        return T::outputs();
    }
    std::map<size_t, size_t> getButtonOutputMap() const override { return T::outputMap(); }

    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->version : 0;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->date : 0;
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->image : nullptr;
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        return pOffered(channel) ? M::imageSize(channel) : 0;
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = pOffered(channel);
        return entry ? entry->key : nullptr;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        return M::channelName(channel);
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return M::FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return M::TestingFirmwareVersion; }

    // Ports: 16 inputs, active low on the wire, active high here.
    unsigned int getMaxPortCount() const override { return 0xFFFF; }
    bool readPort(unsigned int& value) override {
        const typename Port::State state = Port::getState();
        value = static_cast<uint8_t>(~state[1]) << 8 | static_cast<uint8_t>(~state[0]);
        return true;
    }
    unsigned int getButtonCount() const override { return M::ButtonCount; }
    std::string getButtonName(unsigned int index) const override {
        return index < M::ButtonCount ? M::buttonNames[index] : std::string();
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        const typename Port::State state = Port::getState();
        const unsigned word = N >= 4 ? (state[2] | state[3] << 8) : state[2];
        pressed = index < 16 && ((word >> index) & 1) == 0;
        return true;
    }

private:
    const Qor_Parvo11FirmwareEntry* pOffered(Qor_FirmwareChannel channel) const {
        const int32_t index = static_cast<int32_t>(channel);
        if (index < 0 || index > 2) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            return nullptr;
        }
        return M::entry(channel);
    }
};
