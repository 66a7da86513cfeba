/*
 * Turns a traits struct T into a complete Parvo 5 device: the identity, firmware and button
 * queries answer straight from T. Initialization loads the configuration, runs the base class's
 * part and, when full, selects the DMX mode. The two universes are built on request, one for each
 * direction. Destruction runs the other way: input threads stop first, then the universes are
 * deleted.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Ressources/Qor_Ressources.h"

// A Parvo 5 variant with one DMX output and one DMX input universe, no settings, files or
// firmware in the library. T gives the identity: Name, Pid, DeviceType, SerialMin,
// SerialMax, FirmwareMin, FirmwareMax, LibraryFirmware, Picture, PortInterface, ModeRequest,
// buttonNames().
template <typename T>
class Qor_Parvo5Model : public Qor_Parvo5 {
public:
    using Qor_Parvo5::getInterface;

    Qor_Parvo5Model(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object(T::Name), Qor_Parvo5(std::move(transfer), bus) {
        _configUpToDate = false;
    }
    ~Qor_Parvo5Model() override {
        // Not under the universe list's lock: an input thread may take it to close the device.
        pStopInputThreads();
        // Universes hold a plain pointer to this device, so they are deleted while it still exists
        // and after their threads have ended.
        deleteDmxUniverses();
    }

    uint16_t getPid() const override { return T::Pid; }
    uint16_t getBootLoaderPid() const override { return 0; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return T::DeviceType; }
    uint32_t getSerialMin() const override { return T::SerialMin; }
    uint32_t getSerialMax() const override { return T::SerialMax; }
    // Read once from "images.xrc"; empty when the resource is missing.
    std::string getSVG() const override {
        // Each T has its own copy of this static. The first result is kept for the life of the
        // process, an empty one included.
        static const std::string picture = [] {
            Qor_Ressources* store = Qor_Ressources::getInstance();
            return store ? store->readStringRessource("images.xrc", T::Picture) : std::string();
        }();
        return picture;
    }

    uint32_t getBackwardCompatibleFirmwareMin() const override { return T::FirmwareMin; }
    uint32_t getCompatibleFirmwareMax() const override { return T::FirmwareMax; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override {
        return T::LibraryFirmware;
    }
    // No image is carried for these variants: the null pointers agree with the size of 0, and
    // updateFirmware refuses.
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel) const override {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return 0;
    }
    uint64_t getDeviceFirmwareDate() const override { return 0; }
    bool canUpdateFirmware() override { return false; }
    bool updateFirmware(Qor_FirmwareChannel) override {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel) const override { return {}; }
    static bool performStaticTest() { return true; }

    // The reload flag is ignored, and the call goes to pLoadConfiguration each time. A variant
    // with more to prepare overrides this, and initialize then uses that override.
    bool isConfigUpToDate(bool) override { return pLoadConfiguration(); }
    using Qor_OrbDevice::isConfigUpToDate;
    void declareSettings() override {}
    bool setDmxIoMode() override { return setMode(Mode_DmxInOut); }

    uint32_t getUniversesCount() override { return 2; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        // Port 0 sends, port 1 reads.
        return this->pBuildDmxUniverse(
            index, {.count = 2, .record = Qor_OrbDmxDevice::RecordCheck::Known}, [&] {
                // Index 1 gives {512, true, false, false}, the reading port; index 0 gives {512,
                // false, true, false}, the sending one. A failed allocation yields null.
                return new (std::nothrow)
                    Qor_Parvo5DmxUniverse(index, this, {512, index == 1, index == 0, false});
            });
    }

    QOR_INTERFACE_TABLE_INLINE(Qor_Parvo5Model, Qor_OrbUsbDevice, get);

private:
    // The port row exists for each variant, but T::PortInterface decides what it yields: when
    // false the cast gives null and the availability test fails, when true the interface is
    // available only while the device is open.
    static const auto& interfaceRows() {
        static constexpr typename Table::Row rows[] = {
            Table::fromBase(Qor_InterfaceType_DmxIo),
            {Qor_InterfaceType_IoPort,
             [](Qor_Parvo5Model& d) -> Qor_Interface* {
                 return T::PortInterface ? static_cast<Qor_IoPortInterface*>(&d) : nullptr;
             },
             [](const Qor_Parvo5Model& d) { return T::PortInterface && d.isOpen(); }},
            Table::fromBase(Qor_InterfaceType_OrbSettings, &Table::never),
        };
        return rows;
    }

public:
    // Derived from the name list, so the count and the names cannot disagree.
    unsigned int getButtonCount() const override {
        return static_cast<unsigned int>(T::buttonNames().size());
    }
    std::string getButtonName(unsigned int index) const override {
        const auto& names = T::buttonNames();
        // An index past the end gives an empty name, such as index 3 with three buttons.
        return index < names.size() ? names[index] : std::string();
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        if (T::buttonNames().empty()) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            return false;
        }
        // Fetches fresh port bytes first; if that fails, pressed is left untouched.
        if (!updateAllIoPort()) return false;
        // The inputs are active low: a 0 bit is a pressed button. With a second byte of 0xFD,
        // index 1 gives 0xFD >> 1 = 0x7E, whose lowest bit is 0, so pressed is true; index 0 gives
        // 1, not pressed.
        pressed = ((getState()[1] >> (index & 7)) & 1) == 0;
        return true;
    }

protected:
    // Each step depends on the one before, and the first failure ends the sequence. Without full
    // the device keeps its current mode.
    bool initialize(bool full) override {
        if (!isConfigUpToDate(false)) return false;
        if (!Qor_OrbUsbDevice::initialize(full)) return false;
        return full ? setDmxIoMode() : true;
    }
    // The request code differs between variants, so it comes from T; the rest of the exchange is
    // in pSendMode.
    bool pSetMode(Mode mode) override { return pSendMode(T::ModeRequest, mode); }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
};
