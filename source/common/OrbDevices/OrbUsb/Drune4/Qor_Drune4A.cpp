#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A.h"

#include <array>
#include <new>
#include <string>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2StaticTest.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_HighResolutionTimer.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune4A::Pid, &Qor_Drune4A::create);
    return true;
}();

bool outOfRange() {
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return false;
}

// Report byte 1 holds buttons 0 to 7, byte 2 buttons 8 to 15, byte 3 buttons 16 to 23.
bool bitOf(const Qor_Drune4A::State& report, unsigned int button) {
    return ((report[1 + button / 8] >> (button % 8)) & 1) != 0;
}

}  // namespace

Qor_Drune4A::Qor_Drune4A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune4A"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Device(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_CsaSpecificationTemplateDevice<Qor_Drune4A>(this),
      Qor_UsbIoPortDevice<6>(static_cast<Qor_OrbUsbDevice*>(this), true),
      Qor_UsbOrbEccCryptography(static_cast<Qor_OrbUsbDevice*>(this)),
      _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
           static_cast<Qor_OrbSettingsInterface*>(this), static_cast<Qor_CsaForCsaDevices*>(this)) {
}

Qor_Drune4A::~Qor_Drune4A() { deleteDmxUniverses(); }

Qor_Device* Qor_Drune4A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Drune4A(std::move(transfer), bus);
}

bool Qor_Drune4A::performStaticTest() {
    Qor_Drune2StaticTest test("source/common/OrbDevices/OrbUsb/Drune4/Qor_Drune4A");
    return test.checkVersions<Qor_Drune4A_Firmware>(__LINE__);
}

std::string Qor_Drune4A::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE4.svg") : std::string();
    }();
    return picture;
}

const auto& Qor_Drune4A::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::fromBase(Qor_InterfaceType_DmxIo),
        Table::as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
        Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
        Table::nsa(),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Drune4A, Device, get);

bool Qor_Drune4A::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
    if (!full) return true;
    // A missing point fails the open with the secret's error, before any frame leaves.
    if (!getEccQf() || !initCryptography()) return false;
    return setDmxIoMode();
}

bool Qor_Drune4A::isUsbStackReady() {
    // Told, or the caller would read whatever an earlier call left.
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_HighResolutionTimer timer;
    for (uint32_t poll = 0; poll < StackReadyPollLimit; ++poll) {
        uint8_t status = 0xFF;
        if (!readVendorRequest(RequestStackReady, 0, 0, &status, 1, nullptr, RequestTimeoutMs))
            return false;
        if (status == 0) return true;
        if (timer.getElapsedMilliSeconds() >= StackReadyTimeLimitMs) break;
    }
    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "the panel's USB stack never became ready");
    return false;
}

Qor_DmxUniverse* Qor_Drune4A::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {}, [&] {
        return new (std::nothrow) Qor_Drune4DmxUniverse(0, this, {512, true, true, false});
    });
}

bool Qor_Drune4A::updateFirmware(Qor_FirmwareChannel channel) {
    if (!Device::updateFirmware(channel)) return false;
    return updateShowVersion(static_cast<Qor_FirmwareManagementInterface*>(this));
}

std::string Qor_Drune4A::getPeripheralName(uint32_t index) {
    if (index == 0) return "Capsens";
    outOfRange();
    return std::string();
}

bool Qor_Drune4A::canUpdatePeripheral(uint32_t index) { return index == 0 || outOfRange(); }

bool Qor_Drune4A::updatePeripheral(uint32_t index, bool) {
    if (index != 0) return outOfRange();
    // Without an image the controller would be sent empty blocks and left without firmware.
    if (!hasCapsensImage()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no touch-controller image is provisioned");
        return false;
    }
    return updateCapsensFirmware();
}

std::string Qor_Drune4A::getButtonName(unsigned int index) const {
    static const std::array<std::string, ButtonCount> names = [] {
        std::array<std::string, ButtonCount> built;
        built[0] = "On/Off";
        for (unsigned i = 1; i <= 6; ++i) built[i] = "Scene " + std::to_string(i);
        built[7] = "Hand";
        built[8] = "Sat -";
        built[9] = "Sat +";
        built[10] = "Dim -";
        built[11] = "Dim +";
        for (unsigned i = 0; i < 12; ++i) built[12 + i] = "Wheel " + std::to_string(i);
        return built;
    }();
    if (index < ButtonCount) return names[index];
    outOfRange();
    return std::string();
}

bool Qor_Drune4A::readButtonState(unsigned int index, bool& pressed) {
    if (index >= ButtonCount) return outOfRange();
    if (!updateAllIoPort()) return false;
    pressed = bitOf(getState(), index);
    return true;
}

std::string Qor_Drune4A::getSliderName(unsigned int index) const {
    if (index == 0) return "Color-Wheel";
    outOfRange();
    return std::string();
}

unsigned int Qor_Drune4A::getSliderMax(unsigned int index) const {
    if (index == 0) return SliderMax;
    outOfRange();
    return 0;
}

bool Qor_Drune4A::readSliderState(unsigned int index, bool& active, unsigned int& value) {
    if (index != 0) return outOfRange();
    if (!updateAllIoPort()) return false;
    const State report = getState();
    // Touched while any of the twelve wheel keys is: the high nibble of byte 2, all of byte 3.
    active = (report[2] & 0xF0) != 0 || report[3] != 0;
    value = report[4] + 256u * report[5];
    return true;
}

Qor_Drune4A::Qor_Drune4DmxUniverse::Qor_Drune4DmxUniverse(uint32_t index, Qor_Drune4A* device,
                                                          const DongleInfo& info)
    : Qor_Object("Qor_Drune4A::Qor_Drune4DmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info, Lpc17xxOutEnpoint[0], Lpc17xxInEnpoint[0],
                                  false),
      _panel(device) {}

bool Qor_Drune4A::Qor_Drune4DmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Input || mode == IoMode_EventInput) return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

std::set<Qor_DmxUniverse::Qor_IoGender> Qor_Drune4A::Qor_Drune4DmxUniverse::getIoGenders() const {
    return {IoGender_Header, IoGender_TerminalBlock, IoGender_Rj45};
}

bool Qor_Drune4A::Qor_Drune4DmxUniverse::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _panel->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}
