#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7A.h"

#include <cstring>
#include <new>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Parvo7/Qor_Parvo7StaticTest.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

constexpr uint8_t RequestConfiguration = 0x02;
// Every capability flag is set; the universes' own modes decide.
const Qor_DmxUniverse::DongleInfo kUniverseInfo = {512, true, true, true};

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo7A::Pid, &Qor_Parvo7A::create);
    return true;
}();

Qor_DmxTuning* makeTuning(Qor_OrbUsbDevice* device, uint32_t index, uint16_t bufferSize) {
    return new (std::nothrow) Qor_Parvo7A::Parvo7ADmxTuning(device, index, bufferSize);
}

bool isMakersSoftware() {
    const Qor_Qorstack* library = Qor_Qorstack::pInstance();
    if (!library) return false;
    const int32_t code = static_cast<int32_t>(library->getSoftware());
    return code == 1 || code == 10;
}

}  // namespace

const Qor_Parvo7A::Configuration Qor_Parvo7A::DefaultConfiguration =
    Qor_Parvo7Record::defaults({1, 2052, 96, 0});

Qor_Parvo7A::Parvo7ADmxTuning::Parvo7ADmxTuning(Qor_OrbUsbDevice* device, uint32_t universe,
                                                uint16_t bufferSize)
    : Qor_Object("Qor_Parvo7A::Parvo7ADmxTuning"),
      Qor_DmxTuningPendle(device, universe, bufferSize, Divisor) {}

Qor_Parvo7A::Qor_Parvo7A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo7A"),
      Qor_OrbUsbDevice(transfer, bus),
      Qor_OrbRtc(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_SsaSpecificationTemplate<Qor_Parvo7A>(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus) {
    setConfigDirty();
}

Qor_Parvo7A::~Qor_Parvo7A() { deleteDmxUniverses(); }

Qor_Device* Qor_Parvo7A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo7A(std::move(transfer), bus);
}

bool Qor_Parvo7A::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbUsbDevice::initialize(full)) return false;
    if (!full) return true;
    if (!isMakersSoftware()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "Parvo7A, is no more supported after Qor 1.7.8");
        return false;
    }
    return pEnterDmxModeKeyed();
}

bool Qor_Parvo7A::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    Configuration record{};
    if (!readRawConfigOldUsbForParvo7A(sizeof record, reinterpret_cast<uint8_t*>(&record)))
        return false;
    return initMemberFromConfiguration(record);
}

bool Qor_Parvo7A::getRawConfiguration(std::vector<uint8_t>& record) {
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    record.assign(ConfigurationSize, 0);
    return readRawConfigOldUsbForParvo7A(ConfigurationSize, record.data());
}

bool Qor_Parvo7A::readRawConfigOldUsbForParvo7A(uint32_t length, uint8_t* buffer) {
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    for (uint32_t offset = 0; offset < length; offset += ReadChunkSize) {
        const uint32_t size = length - offset < ReadChunkSize ? length - offset : ReadChunkSize;
        if (!readWholeVendorRequest(RequestConfiguration, static_cast<uint16_t>(offset), 0,
                                    buffer + offset, size, RequestTimeoutMs,
                                    "Short configuration block")) {
            return false;
        }
    }
    return true;
}

bool Qor_Parvo7A::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    Qor_OrbDevice::initMemberFromConfiguration(record);
    catchProductionBug();
    _configurationWord = record.configurationWord;
    setDeviceMemorySize(record.transportValue);
    return true;
}

bool Qor_Parvo7A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    static_assert(sizeof(Configuration) == ConfigurationSize);
    Configuration copy;
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_readOwnRecord(*this, record, copy)) return false;
    return initMemberFromConfiguration(copy);
}

bool Qor_Parvo7A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf, DmxConfOffsetParvo7);
}

Qor_DmxUniverse* Qor_Parvo7A::buildDmxUniverse(uint32_t index) {
    return pBuildUniverse(index, "Qor_Parvo7A::Qor_Parvo7ADmxUnivers", &kUniverseInfo, &makeTuning);
}

bool Qor_Parvo7A::pWriteDefaultRecord() {
    Configuration record = DefaultConfiguration;
    pStampIdentity(reinterpret_cast<uint8_t*>(&record));
    if (!writeRawConfig(reinterpret_cast<const uint8_t*>(&record), sizeof record)) return false;
    return initMemberFromConfiguration(record);
}

// No Ethernet part: only the clock ids have storage.
void Qor_Parvo7A::pGetRecordSetting(uint32_t id, Qor_Variant& value) {
    Qor_OrbRtc::getSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo7A, id, value);
}

void Qor_Parvo7A::pSetRecordSetting(uint32_t id, const Qor_Variant& value) {
    Qor_OrbRtc::setSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo7A, id, value);
}

bool Qor_Parvo7A::performStaticTest() {
    return Qor_parvo7StaticTest(StableFirmwareVersion, FirmwareVersionMin, __FILE__, __LINE__);
}
