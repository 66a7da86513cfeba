/*
 * Turns an NSA show into a computed show, writes it through the device's computed interface, then
 * carries the show's start scene and RGBW mode into the device settings. The order in writeShow
 * matters: defaults, show checks and settings checks come before the device's writer is called,
 * and the settings are changed only after a successful write. _left holds what the latest write
 * did to the show memory, and lastWriteLeft returns it. Progress from the device arrives in the
 * two callbacks and is emitted again to this interface's listeners.
 */
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

#include <iterator>
#include <list>
#include <memory>

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_SettingChanges.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_CsaShow.h"

// csa must not be null, since its specification is read before the body runs. The base is given
// the parameter because _csa is not set yet at that point. The device's interface must also
// outlive this object, as the destructor calls it to unregister.
Qor_NsaInterfaceForCsaDevices::Qor_NsaInterfaceForCsaDevices(
    Qor_DmxComputedStandAloneInterface* csa, Qor_OrbSettingsInterface* settings,
    Qor_CsaForCsaDevices* startScenes)
    : Qor_Object("Qor_NsaInterfaceForCsaDevices"),
      Qor_NsaSpecificationForCsa(csa->getCsaSpecification()),
      _csa(csa),
      _settings(settings),
      _startScenes(startScenes) {
    _csa->addCallBackOnProgress(this);
}

Qor_NsaInterfaceForCsaDevices::~Qor_NsaInterfaceForCsaDevices() {
    _csa->removeCallBackOnProgress(this);
}

void Qor_NsaInterfaceForCsaDevices::OnStandAloneWritingProgress(const Qor_Device* device,
                                                                uint32_t step, uint32_t stepCount,
                                                                const Qor_WString& text) {
    emitWritingProgress(device, step, stepCount, text);
}

void Qor_NsaInterfaceForCsaDevices::OnStandAloneReadingProgress(const Qor_Device* device,
                                                                uint32_t step, uint32_t stepCount,
                                                                const Qor_WString& text) {
    emitReadingProgress(device, step, stepCount, text);
}

bool Qor_NsaInterfaceForCsaDevices::writeShow(Qor_NsaShow& show, const std::string& directory,
                                              bool keepConf) {
    // Set before the checks, so that the early returns below, which come before the device's
    // writer is called, report the previous show as still there.
    _left = WriteLeftPreviousShow;
    if (!addDefault(show) || !checkNsaShow(show)) return false;
    const int32_t version = getShowVersionNeedByDevice();
    // Settings the device cannot take refuse the show before it is written.
    if (!pCheckSettings(show, version)) return false;
    std::unique_ptr<Qor_CsaShow> converted(show.exportToCsaShow());
    if (!converted) return false;
    const bool written = _csa->writeShow(*converted, directory, keepConf);
    // Runs whether or not the write succeeded, and before the unique_ptr destroys the show object
    // itself.
    converted->deleteAndCleanContents();
    // Taken before the settings step: when the show is written but a setting is refused, the
    // function returns false while lastWriteLeft answers WriteLeftNewShow.
    _left = pLeftBy(written);
    if (!written) return false;
    return writeSettingsForNsaShow(show, version);
}

// Success settles the answer without asking the device. After a failure the device's own word on
// its memory decides, and NotTold leaves the switch for the last return.
Qor_NsaInterface::WriteLeft Qor_NsaInterfaceForCsaDevices::pLeftBy(bool written) const {
    if (written) return WriteLeftNewShow;
    switch (_csa->lastWriteReachedMemory()) {
        case Qor_DmxComputedStandAloneInterface::MemoryReached::No:
            return WriteLeftPreviousShow;
        case Qor_DmxComputedStandAloneInterface::MemoryReached::Yes:
            return WriteLeftNoShow;
        case Qor_DmxComputedStandAloneInterface::MemoryReached::NotTold:
            break;
    }
    return WriteLeftNotTold;
}

Qor_NsaInterface::WriteLeft Qor_NsaInterfaceForCsaDevices::lastWriteLeft() const { return _left; }

bool Qor_NsaInterfaceForCsaDevices::writeShow(Qor_SsaShow&, const std::string&, bool) {
    {
        // The inner block releases the lock on the shared error stream before setErrorD is called.
        Qor_MutexLocker locker(&Qor_Debug::streamMutex());
        getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                              << Qor_Thread::callingThreadName()
                              << "][Qor_NsaInterfaceForCsaDevices::writeShow]This function "
                                 "cannot be implemented by Qor_NsaInterfaceForCsaDevices"
                              << std::endl;
    }
    Qor_Object::setErrorD(Qor_Error_UsageError, std::string());
    _left = WriteLeftPreviousShow;
    return false;
}

bool Qor_NsaInterfaceForCsaDevices::writeShow(const Qor_CsaShow& show, const std::string& directory,
                                              bool keepConf) {
    // A computed show goes straight to the device: no defaults are added, no NSA check is made and
    // no settings are written.
    const bool written = _csa->writeShow(show, directory, keepConf);
    _left = pLeftBy(written);
    return written;
}

bool Qor_NsaInterfaceForCsaDevices::readProjectFile(const std::string& fileName,
                                                    std::vector<unsigned char>& content,
                                                    const std::string& directory) {
    return _csa->readProjectFile(fileName, content, directory);
}

bool Qor_NsaInterfaceForCsaDevices::readShowMap(std::vector<unsigned char>&) {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_NsaInterfaceForCsaDevices::eraseShow() { return _csa->eraseShow(); }
bool Qor_NsaInterfaceForCsaDevices::enterStandAloneMode() { return _csa->enterStandAloneMode(); }
bool Qor_NsaInterfaceForCsaDevices::leaveStandAloneMode() { return _csa->leaveStandAloneMode(); }
bool Qor_NsaInterfaceForCsaDevices::isInStandAloneMode() { return _csa->isInStandAloneMode(); }
uint64_t Qor_NsaInterfaceForCsaDevices::getHwMemorySize() { return _csa->getHwMemorySize(); }

namespace {

// Without a zone 0 the answer is 0xFFFC, the lowest value that pCheckSettings refuses for the
// start-scene list.
uint16_t zone0StartScene(const Qor_NsaShow& show) {
    const Qor_NsaZone* zone = show.getZone(0);
    return zone ? uint16_t(zone->getStartScene()) : uint16_t(0xFFFC);
}

// A list led by "Last scene played" (models with a clock) holds the show's scene k at k + 1.
size_t firstScenePosition(const std::list<Qor_Variant>& allowed) {
    return !allowed.empty() && allowed.front().toString() == "Last scene played" ? 1 : 0;
}

bool invalidShow(const char* message) {
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, message);
    return false;
}

}  // namespace

bool Qor_NsaInterfaceForCsaDevices::pCheckSettings(const Qor_NsaShow& show, int32_t version) const {
    if (!_settings) return true;
    // Item 9 takes precedence over the list in item 32, here and in writeSettingsForNsaShow, so
    // the list is checked only when item 9 is absent. For other show versions the start scene is
    // not checked.
    if (version == ShowVersion_CsaV2 && !_settings->getSettingItemByUID(StartSceneItem)) {
        if (const Qor_SettingItem* list = _settings->getSettingItemByUID(StartSceneListItem)) {
            const uint16_t start = zone0StartScene(show);
            if (start >= 0xFFFC)
                return invalidShow("Start scene mode not supported in this Devices");
            const std::list<Qor_Variant> allowed = list->getAllowedValues();
            // With "Last scene played" and three scenes the list has 4 values: scene 2 sits at
            // position 3 and passes, scene 3 would be at position 4 and is refused. An empty list
            // refuses every scene.
            if (start + firstScenePosition(allowed) >= allowed.size())
                return invalidShow("Start scene mode not supported in this Devices");
        }
    }
    if (_settings->getSettingItemByUID(RgbWItem)) {
        const int mode = int(show.getRgbWMode());
        if (mode != 0 && mode != 1 && mode != 255)
            return invalidShow("RGBW mode not supported for this device");
    }
    return true;
}

// Checks the settings again because it is public and can be called without writeShow. A caller
// that passes an unsupported mode gets false before any item is touched.
bool Qor_NsaInterfaceForCsaDevices::writeSettingsForNsaShow(const Qor_NsaShow& show,
                                                            int32_t version) {
    if (!_settings) return true;
    if (!pCheckSettings(show, version)) return false;
    bool changed = false, refused = false;
    Qor_SettingChanges changes;
    // Skips a value the device already holds, so an unchanged setting causes no store. The item is
    // remembered before setValue, while it still has its old value.
    auto offer = [&changed, &refused, &changes](Qor_SettingItem* item, const Qor_Variant& wanted) {
        if (item->getValue() == wanted) return;
        changes.remember(item);
        if (item->setValue(wanted))
            changed = true;
        else
            refused = true;
    };
    if (version == ShowVersion_CsaV2) {
        if (Qor_SettingItem* item = _settings->getSettingItemByUID(StartSceneItem)) {
            // Without the start-scene part the name for item 9 cannot be built, so the item keeps
            // its value and this is not counted as a refusal.
            if (_startScenes)
                offer(item,
                      _startScenes->startingSceneAfterPowerUpNames_fromShow(zone0StartScene(show)));
        } else if (Qor_SettingItem* list = _settings->getSettingItemByUID(StartSceneListItem)) {
            // The position was checked against the list before the show was written.
            const std::list<Qor_Variant> allowed = list->getAllowedValues();
            auto value = allowed.begin();
            // Advancing past the end of a list is undefined, so this step depends on the range
            // check in pCheckSettings. Both must compute the position in the same way.
            std::advance(value, zone0StartScene(show) + firstScenePosition(allowed));
            offer(list, *value);
        }
    }
    if (Qor_SettingItem* item = _settings->getSettingItemByUID(RgbWItem)) {
        const std::list<Qor_Variant> modes = RgbWModeValues();
        // Mode 1 takes the last value; 0 and 255, the other modes that pass the check, take the
        // first.
        offer(item, int(show.getRgbWMode()) == 1 ? modes.back() : modes.front());
    }
    // A value the device refused keeps its error; what changed is still stored.
    const bool stored =
        changed ? changes.store([this] { return _settings->storeSettings(false); }) : true;
    // With nothing changed, stored is true, so a show whose settings already match succeeds. One
    // refused value makes the result false even when another was changed and stored.
    return stored && !refused;
}
