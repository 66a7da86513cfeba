#include "OrbDevices/OrbUsb/Grendle/Qor_GrendleW1.h"

#include <cstring>
#include <new>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning2StopBitsUart.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_WString.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_GrendleW1::Pid, &Qor_GrendleW1::create);
    return true;
}();

Qor_GrendleW1::Configuration defaultRecord() {
    Qor_GrendleW1::Configuration record{};
    record.header.serialNumber = 0xFFFFFFFFu;
    std::memcpy(record.header.name, "DEFAULT", 7);
    record.summerDay = 31;
    record.summerMonth = 3;
    record.winterDay = 27;
    record.winterMonth = 10;
    for (auto& dmx : record.dmx) dmx = Qor_OrbDevice::DMXConf{100, 18, 2, 0};
    record.timeZone = 60;
    record.latitude = 43.6;
    record.longitude = 3.883;
    record.deviceValue = 99;
    const uint32_t parameters[14] = {15625, 18, 42, 72, 18, 6, 60, 60, 72, 12, 1, 3, 51, 5};
    int32_t sum = 0;
    for (int i = 0; i < 14; ++i) {
        record.parameters[i] = parameters[i];
        sum += static_cast<int32_t>(parameters[i]);
    }
    record.parameterCheck = 255 - sum;
    return record;
}

}  // namespace

const Qor_GrendleW1::Configuration Qor_GrendleW1::DefaultConfiguration = defaultRecord();

using Universe = Qor_GrendleW1::Qor_GrendleW1DmxUniverse;

Universe::Qor_GrendleW1DmxUniverse(uint32_t index, Qor_GrendleW1* device, const DongleInfo& info)
    : Qor_Object("Qor_GrendleW1::Qor_GrendleW1DmxUniverse"),
      Qor_OrbHighSpeedDmxUniverse(index, device, info, Qor_GrendleW1::BulkOutEndPoint,
                                  Qor_GrendleW1::BulkInEndPoint, false),
      _grendle(device) {}

Universe::~Qor_GrendleW1DmxUniverse() = default;

Qor_DmxTuning* Universe::getTuning() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_grendle));
    if (!_tuning)
        _tuning.reset(new (std::nothrow) Qor_DmxTuning2StopBitsUart(
            _grendle, getUniverseNumber(), false, static_cast<uint16_t>(getHwDmxBufferSize())));
    return _tuning.get();
}

Qor_GrendleW1::Qor_GrendleW1(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_GrendleW1"),
      Qor_FirmwareChannelModel(std::move(transfer), bus,
                               static_cast<Qor_OrbUsbEccAesCryptography*>(this)),
      Qor_OrbUsbEccAesCryptography(this, Aes128),
      Qor_UsbIoPortDevice<7>(static_cast<Qor_OrbUsbDevice*>(this)),
      Qor_OrbUsbScreenInterface(this, ScreenWidth, ScreenHeight, Qor_ScreenInterface::Depth24Bits,
                                ScreenMaxBacklight) {}

Qor_GrendleW1::~Qor_GrendleW1() { deleteDmxUniverses(); }

Qor_Device* Qor_GrendleW1::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_GrendleW1(std::move(transfer), bus);
}

std::string Qor_GrendleW1::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "GRENDLEW1.svg") : std::string();
    }();
    return picture;
}

const auto& Qor_GrendleW1::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
        Table::as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
        Table::as<Qor_ScreenInterface>(Qor_InterfaceType_Screen),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_GrendleW1, Qor_OrbHsUsbZuvDevice, get);

namespace {
const char* const ButtonNames[Qor_GrendleW1::ButtonCount] = {
    "HOME",    "COLOR FX", "MOVE FX",  "BEAM FX", "COLORS",  "POSITION", "GOBOS",   "LIVE EDIT",
    "SHIFT",   "M11",      "M12",      "M13",     "M14",     "M15",      "M21",     "M22",
    "M23",     "M24",      "M25",      "M31",     "M32",     "M33",      "M34",     "M35",
    "M41",     "M42",      "M43",      "M44",     "M45",     "BPMTAP",   "GRENDLE", "STROBE",
    "BLINDER", "SPEED",    "BLACKOUT", "SMOKE",   "PRESETS", "BEAT"};
const char* const EncoderNames[Qor_GrendleW1::EncoderCount] = {"Rotary1", "Rotary2", "Rotary3",
                                                               "Rotary4"};

// Bit i of the state, little-endian across the bytes; a set bit is a released input.
bool released(const Qor_IoPortStateDevice<7>::State& state, unsigned int bit) {
    return ((state[bit / 8] >> (bit % 8)) & 1) != 0;
}
}  // namespace

std::string Qor_GrendleW1::getButtonName(unsigned int index) const {
    if (index < ButtonCount) return ButtonNames[index];
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return {};
}

bool Qor_GrendleW1::readButtonState(unsigned int index, bool& pressed) {
    if (index >= ButtonCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    pressed = !released(getState(), index);
    return true;
}

std::string Qor_GrendleW1::getEncoderName(unsigned int index) {
    if (index < EncoderCount) return EncoderNames[index];
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return {};
}

bool Qor_GrendleW1::getEncoderEvent(unsigned int index, bool& first, bool& second, bool& third) {
    if (index >= EncoderCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    // One copy of the state: the three flags come from the same push.
    const State state = getState();
    first = !released(state, 40 + 3 * index);
    second = !released(state, 41 + 3 * index);
    third = !released(state, 42 + 3 * index);
    return true;
}

std::vector<Qor_IoPortInterface::OutputDescription> Qor_GrendleW1::getOutputDescriptionVector()
    const {
    std::vector<OutputDescription> outputs;
    for (unsigned int i = 0; i < LedCount; ++i)
        outputs.push_back(OutputDescription{ButtonNames[i], OutputStyle_Color});
    return outputs;
}

std::map<size_t, size_t> Qor_GrendleW1::getButtonOutputMap() const {
    std::map<size_t, size_t> map;
    for (size_t i = 0; i < LedCount; ++i) map[i] = i;
    return map;
}

bool Qor_GrendleW1::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Configuration record{};
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
    return initMemberFromConfiguration(record);
}

bool Qor_GrendleW1::initMemberFromConfiguration(const Configuration& record) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_GrendleW1::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    Configuration copy{};
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_readOwnRecord(*this, record, copy)) return false;
    return initMemberFromConfiguration(copy);
}

bool Qor_GrendleW1::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
}

bool Qor_GrendleW1::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbHsUsbZuvDevice::initialize(full)) return false;
    if (!full) return true;
    // Without the agreed key the device could not read a frame: the open fails.
    if (setDmxIoMode() && initCryptography()) return true;
    deInitialize();
    return false;
}

void Qor_GrendleW1::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    pStopRdmOnClose(finalState);
    Qor_OrbHsUsbZuvDevice::pClose(finalState, error);
}

Qor_DmxUniverse* Qor_GrendleW1::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = UniverseCount, .record = RecordCheck::None}, [&] {
        // Only the first port also reads.
        auto* universe = new (std::nothrow)
            Qor_GrendleW1DmxUniverse(index, this, {512, index == 0, true, false});
        if (universe) universe->startAsOutput();
        return universe;
    });
}

void Qor_GrendleW1::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "About", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
}

void Qor_GrendleW1::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) value = Qor_Variant(getName());
}

bool Qor_GrendleW1::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) setName(value.toString());
    return true;
}

bool Qor_GrendleW1::storeSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!writeConfig(_configuration)) return false;
    _configUpToDate = true;
    if (withoutRestart) return true;
    return pRestart(false, true);
}

bool Qor_GrendleW1::restoreDefaultSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false) || !writeDefaultConfig<Qor_GrendleW1>()) return false;
    if (withoutRestart) return true;
    if (!pRestart(false, true)) return false;
    return reloadSettings();
}

Qor_WString Qor_GrendleW1::getBackupFirmwareName() { return Qor_WString(L"Grendle Standalone"); }
