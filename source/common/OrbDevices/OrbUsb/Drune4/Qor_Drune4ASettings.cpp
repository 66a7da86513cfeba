/*
 * Reads, edits, stores and resets the configuration record of one device model, whose layout
 * depends on the firmware. Both layouts end up as one 96-byte copy in _configuration:
 * isConfigUpToDate or loadExternalConfiguration fills it through initMemberFromConfiguration,
 * setDmxSettings changes it in memory and marks it dirty, and storeSettings writes it out. The
 * setting-item methods handle the name and start scene themselves and pass other ids to
 * Qor_Drune4PanelSettings. Storing needs the newer layout, while restoring defaults handles both.
 */
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Reenumeration.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

using Record = Qor_Drune4AConfiguration_V0_90;

// The panel code reaches its fields by offset from byte 87, so a field that moved would make it
// edit a neighbour unnoticed. 96 - 87 gives the 9 bytes of BlockSize.
static_assert(offsetof(Record, dmx) == 36 && offsetof(Record, deviceWord) == 60 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 68 &&
                  offsetof(Record, longitude) == 76 && offsetof(Record, centerButton) == 87 &&
                  offsetof(Record, sceneLedLevel) == 92 && offsetof(Record, ledFlags) == 94 &&
                  offsetof(Record, rgbWMode) == 95 &&
                  offsetof(Record, centerButton) == Qor_Drune4A::PanelBlockOffset &&
                  sizeof(Record) - Qor_Drune4A::PanelBlockOffset ==
                      Qor_Drune4PanelSettings::BlockSize,
              "the record's fields sit where the panel keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    r.header.productCode = 0xFFFFFFFF;
    // The seven letters go in without a terminator; r{} has already zeroed the rest of the record.
    std::memcpy(r.header.name, "Drune4A", 7);
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = Qor_OrbDevice::StandardDmxConf;
    r.timeZone = 60;
    r.latitude = 43.6;
    r.longitude = 3.883;
    // Index 2 of the panel's colour/dimmer list, the reset after selecting a new scene. Fields not
    // set here stay 0, so the centre button starts as "reset color" and the three re-selection
    // resets are off.
    r.colorDimmerZone = 2;
    r.sceneLedLevel = 51;
    // Bits 0 and 1 together: RGB LEDs enabled both live and stand-alone.
    r.ledFlags = 3;
    return r;
}

Qor_Drune4AConfiguration_V0_01 buildOlderDefaults() {
    Qor_Drune4AConfiguration_V0_01 r{};
    r.current = buildDefaults();
    // These ten bytes open the device's own part, at record offset 96; the other 512 of its 522
    // bytes stay zero.
    const uint8_t device[10] = {0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01};
    std::memcpy(r.device, device, sizeof device);
    return r;
}

}  // namespace

const Qor_Drune4A::Configuration_V0_90 Qor_Drune4A::DefaultConfiguration = buildDefaults();
const Qor_Drune4A::Configuration_V0_01 Qor_Drune4A::DefaultConfiguration_V0_01 =
    buildOlderDefaults();

bool Qor_Drune4A::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    // The read goes into locals, so a failure leaves _configuration as it was. The size asked for
    // has to match the firmware's layout: 96 bytes, or 618 of which the assignment keeps the first
    // 96.
    Configuration_V0_90 record{};
    if (pIsCurrentRecord()) {
        if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
    } else {
        Configuration_V0_01 older{};
        if (!readRawConfig(reinterpret_cast<uint8_t*>(&older), sizeof older)) return false;
        record = older;
    }
    return initMemberFromConfiguration(record);
}

bool Qor_Drune4A::initMemberFromConfiguration(const Configuration_V0_90& record) {
    _configuration = record;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Drune4A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    static_assert(sizeof(Configuration_V0_90) == ConfigurationSize);
    // A record that cannot be read stops at this local copy and does not disturb the loaded
    // configuration.
    Configuration_V0_90 copy{};
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_readOwnRecord(*this, record, copy)) return false;
    return initMemberFromConfiguration(copy);
}

bool Qor_Drune4A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    if (index >= std::size(_configuration.dmx)) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "the record has three DMX timing slots");
        return false;
    }
    _configuration.dmx[index] = conf;
    setConfigDirty();
    return true;
}

void Qor_Drune4A::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    declareButtonItems(*this, this);
    addCsaSettings(this, this);
    declareLedItems(*this, this);
    if (pIsCurrentRecord()) declareWhiteItem(*this, this);
}

void Qor_Drune4A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name)
        value = Qor_Variant(getName());
    else if (id == SUID_StartingSceneAfterPowerUp)
        value = startingSceneAfterPowerUpNames_fromShow(getStartScene());
    else
        Qor_Drune4PanelSettings::getSettingValue(pPanelBlock(), id, value);
}

// Of the panel's three answers, Refused alone stops here, before the dirty mark. NotPanel and Done
// both go on to mark the configuration dirty and return true.
bool Qor_Drune4A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name)
        setName(value.toString());
    else if (id == SUID_StartingSceneAfterPowerUp)
        setStartScene(static_cast<uint16_t>(value.toInt()));
    else if (Qor_Drune4PanelSettings::setSettingValue(pPanelBlock(), id, value) == Written::Refused)
        return false;
    setConfigDirty();
    return true;
}

bool Qor_Drune4A::storeSettings(bool) {
    if (!pIsCurrentRecord()) {
        QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooOld, std::string());
        return false;
    }
    // An erased show memory has no start scene to keep: the record is stored all the same.
    // A start scene nobody chose is first taken from the show, so it is not overwritten.
    const auto write = [this] {
        if (getShowVersionIntoDevice() != ErasedShowVersion) {
            getStartScene();
            // The start scene goes first: if storing it fails, the record is not written.
            if (!storeStartScene()) return false;
        }
        return writeConfig(_configuration);
    };
    return Qor_Drune2Reenumeration::writeAndRebind(*this, write, SettleMs, true);
}

bool Qor_Drune4A::reloadSettings() {
    if (!reloadStartScene()) return false;
    return Qor_OrbDevice::reloadSettings();
}

bool Qor_Drune4A::restoreDefaultSettings(bool) {
    // There is no layout check as in storeSettings, because pWriteDefaults picks the record that
    // fits the firmware.
    return Qor_Drune2Reenumeration::writeAndRebind(
        *this, [this] { return pWriteDefaults(); }, SettleMs, true);
}

// The model's defaults of the record the firmware keeps, with the device's identity words.
bool Qor_Drune4A::pWriteDefaults() {
    if (pIsCurrentRecord()) return writeDefaultConfig<Qor_Drune4A>();
    return writeDefaultConfigRecord(DefaultConfiguration_V0_01, DefaultConfigKind);
}
