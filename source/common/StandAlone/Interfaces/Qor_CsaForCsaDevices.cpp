/*
 * Writes, reads, erases and converts the show stored in a device, and keeps the start-scene
 * setting in line with it. The first byte of the stored image gives the show version, which
 * decides how start scenes are listed and whether the start scene can be read or changed. Show
 * objects are exported to an image before writing and loaded from one after reading. Two pieces of
 * state are shared: _startNames maps scene indexes to display names, and _startScene holds the
 * chosen index until it is stored.
 */
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CallBackShowToFirmware.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {

// Returns false so that callers can set the error and leave in one statement.
bool notSupported() {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

// Empties a show on every way out of a scope. Declare it after the show, or after the pointer that
// owns it, so that it runs while the show still exists.
struct ShowCleaner {
    ~ShowCleaner() { show.deleteAndCleanContents(); }
    Qor_CsaShow& show;
};

}  // namespace

Qor_CsaForCsaDevices::Qor_CsaForCsaDevices() = default;

Qor_CsaForCsaDevices::~Qor_CsaForCsaDevices() = default;

// Sends the image as it is: no check against the specification or the memory size, and no update
// of the start-scene names or setting. Callers that need those do them themselves, as eraseShow
// does.
bool Qor_CsaForCsaDevices::writeShow(const std::vector<unsigned char>& image) {
    beginShowWrite();
    return writeBinaryShow(image);
}

bool Qor_CsaForCsaDevices::readShow(std::vector<unsigned char>& image) {
    return readBinaryShow(image);
}

// The result is 256 plus the first byte, so 2 gives 258 and 255 gives 511, which the methods below
// treat as an empty show. A failed read and an unknown byte both give 0.
int32_t Qor_CsaForCsaDevices::getShowVersionIntoDevice() {
    uint8_t first = 0;
    if (!readBinaryShow(0, &first, 1)) return 0;
    if (first == 2 || first == 3 || first == 250 || first == 255) return 256 + first;
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

// The last two parameters are ignored. The mode, content and size checks come before
// writeBinaryShow, so a refused show does not reach the device through it.
bool Qor_CsaForCsaDevices::writeShow(const Qor_CsaShow& show, const std::string&, bool) {
    beginShowWrite();
    const Qor_CsaSpecification* specification = getCsaSpecification();
    if (!specification) return notSupported();
    if (isInStandAloneMode()) {
        Qor_Object::setErrorD(Qor_Error_UsageError, "Device is in standalone mode");
        return false;
    }
    if (!specification->checkShow(show)) return false;
    // Exporting may widen an odd channel count for layout 2, as the show's own export does.
    std::vector<unsigned char> image;
    if (!const_cast<Qor_CsaShow&>(show).exportToByteArray(image, *specification)) return false;
    const uint64_t memory = getHwMemorySize();
    // An image that exactly fills the memory is accepted.
    if (image.size() > memory) {
        getClassErrorStream() << "[Qor_CsaForCsaDevices::writeShow] Check show size failed: "
                                 "Device memory: "
                              << memory << " Show memory:" << image.size() << std::endl;
        Qor_Object::setErrorD(Qor_Error_Qor_ShowSizeTooBig,
                              "Cannot write show \nDevice memory: " + std::to_string(memory) +
                                  " Show memory:" + std::to_string(image.size()));
        return false;
    }
    if (!writeBinaryShow(image)) {
        getClassErrorStream() << "[Qor_CsaForCsaDevices::writeShow] writeBinaryShow failed "
                              << std::endl;
        return false;
    }
    // The start-scene setting follows the show now in the device.
    if (buildStartScenesValues(show)) {
        if (Qor_SettingItem* item = getStartSceneItem()) {
            // This reads the show back from the device and rebuilds _startNames from it, so it has
            // to follow the write.
            const std::list<Qor_Variant> allowed = startingSceneAfterPowerUpValues_fromShow();
            item->setAllowedValues(allowed);
            // The kept start scene is the written show's, so a later store keeps it.
            setStartScene(uint16_t(show.getStartScene()));
            // Emitted after setStartScene, so a listener that asks for the start scene gets the
            // new one.
            item->emitOnValueChange(Qor_Variant(unsigned(show.getStartScene())));
            item->setEnabled(!allowed.empty());
        }
    }
    return true;
}

bool Qor_CsaForCsaDevices::readShow(Qor_CsaShow& show) {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    if (!specification) return notSupported();
    std::vector<unsigned char> image;
    if (!readBinaryShow(image)) return false;
    return show.loadFromByteArray(image, *specification, 0);
}

bool Qor_CsaForCsaDevices::readProjectFile(const std::string&, std::vector<unsigned char>&,
                                           const std::string&) {
    return notSupported();
}

// Erasing takes one of two forms. Without erase support the device gets an empty show; otherwise
// it gets 256 bytes of 0xFF, which getShowVersionIntoDevice then reports as 511.
bool Qor_CsaForCsaDevices::eraseShow() {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    if (!specification) return notSupported();
    if (!specification->supportEraseShow()) return writeEmptyShow();
    if (!writeShow(std::vector<unsigned char>(256, 0xFF))) return false;
    // The raw write leaves the names in place, and a name lookup rebuilds them only when the map
    // is empty, so old scenes would still be found without this.
    _startNames.clear();
    eraseStartScene();
    return true;
}

bool Qor_CsaForCsaDevices::writeEmptyShow() {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    if (!specification) return notSupported();
    Qor_CsaShow* show = Qor_CsaShow::CreateEmptyShow(*specification);
    if (!show) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    // The pointer frees the show object itself; the cleaner, destroyed first, frees what the show
    // contains.
    std::unique_ptr<Qor_CsaShow> owned(show);
    ShowCleaner cleaner{*show};
    return writeShow(*show, DefaultProjectDirectory(), true);
}

bool Qor_CsaForCsaDevices::writeDemoShow() {
    if (!getCsaSpecification()) return notSupported();
    return writeDemoShow_8_Scenes();
}

// Lists the start choices from the scenes of a given show. The old names go first, so a failure
// leaves the map empty rather than stale.
bool Qor_CsaForCsaDevices::buildStartScenesValues(const Qor_CsaShow& show) {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    _startNames.clear();
    if (!specification) return notSupported();
    std::unique_ptr<Qor_SceneIndex> index(specification->createSceneIndex());
    if (!index) return false;
    if (specification->hasBlackOutScene()) _startNames[0xFFFE] = Qor_WString(L"Off");
    if (specification->canMemoriseLastPlayedScene())
        _startNames[0xFFFF] = Qor_WString(L"Last Played Scene");
    for (const auto& [at, scene] : show) {
        // Null entries and special indexes are not offered as start scenes.
        if (!scene || Qor_CsaShow::isSpecialIndex(unsigned(at))) continue;
        std::string text = index->getEnglishNameForIndex(at);
        const std::string name = scene->getName().toUtf8String();
        // A scene named "Intro" whose index text is "A" is listed as "A - Intro"; an unnamed scene
        // keeps the index text alone.
        if (!name.empty()) text += " - " + name;
        Qor_WString wide;
        wide.fromUtf8String(text);
        _startNames[uint16_t(at)] = wide;
    }
    return true;
}

// Lists numbered choices when no show is at hand. A maximum of 3 gives "Scene 1" to "Scene 3",
// whether or not the device holds such scenes.
bool Qor_CsaForCsaDevices::buildStartScenesValues() {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    _startNames.clear();
    if (!specification) return notSupported();
    if (specification->hasBlackOutScene()) _startNames[0xFFFE] = Qor_WString(L"Off");
    if (specification->canMemoriseLastPlayedScene())
        _startNames[0xFFFF] = Qor_WString(L"Last Played Scene");
    // The cap of 0xFFFB keeps the numbers clear of the entries at 0xFFFE and 0xFFFF and within 16
    // bits.
    const uint32_t last = std::min<uint32_t>(specification->getMaxSceneCount(), 0xFFFB);
    for (uint32_t i = 1; i <= last; ++i)
        _startNames[uint16_t(i)] = Qor_WString(L"Scene " + std::to_wstring(i));
    return true;
}

bool Qor_CsaForCsaDevices::pReadDeviceShow(Qor_CsaShow& show) { return readShow(show); }

uint32_t Qor_CsaForCsaDevices::pTemporaryChannels() const {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    return specification ? specification->getMaxChannelCount() : 512;
}

// Picks the source of the names by the stored version: the show itself for the two CSA layouts,
// plain numbers when the version is 0.
bool Qor_CsaForCsaDevices::buildStartScenesValuesFromDeviceShow() {
    switch (getShowVersionIntoDevice()) {
        case 0:
            return buildStartScenesValues();
        case Qor_StandAloneTypeAndConstants::ShowVersion_CsaV2:
        case Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3: {
            Qor_CsaShow show(pTemporaryChannels(), 1);
            ShowCleaner cleaner{show};
            // The names are built only from a show that was read completely. They are copies, so
            // they outlast the cleaner.
            return pReadDeviceShow(show) && buildStartScenesValues(show);
        }
        case 511:
            Qor_Object::setErrorD(Qor_Error_Qor_EmptyShow, std::string());
            return false;
        default:
            Qor_Object::setErrorD(Qor_Error_Qor_InternalError, std::string());
            return false;
    }
}

// Reads just the two bytes at offset 8, low byte first: 0x02 0x01 gives 0x0102, or 258. On failure
// the caller's index is unchanged.
bool Qor_CsaForCsaDevices::readStartSceneIntoShow(uint16_t& index) {
    if (getShowVersionIntoDevice() != Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3)
        return notSupported();
    uint8_t bytes[2] = {0, 0};
    if (!readBinaryShow(8, bytes, 2)) return false;
    index = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

// Changes the start scene by reading the whole show, setting the value and writing the show again.
// It therefore passes all the checks of writeShow and also refreshes the setting.
bool Qor_CsaForCsaDevices::writeStartSceneIntoShow(uint16_t index) {
    if (getShowVersionIntoDevice() != Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3)
        return notSupported();
    Qor_CsaShow show(pTemporaryChannels(), 1);
    ShowCleaner cleaner{show};
    if (!pReadDeviceShow(show)) return false;
    show.setStartScene(index);
    return writeShow(show, DefaultProjectDirectory(), true);
}

// NoStartScene marks a value not read yet. A failed read leaves the mark, so the next call asks
// the device again.
uint16_t Qor_CsaForCsaDevices::getStartScene() {
    if (_startScene == NoStartScene) {
        uint16_t stored = NoStartScene;
        if (readStartSceneIntoShow(stored)) _startScene = stored;
    }
    return _startScene;
}

Qor_CsaForCsaDevices& Qor_CsaForCsaDevices::setStartScene(uint16_t index) {
    _startScene = index;
    return *this;
}

// setStartScene changes only the kept value; this brings it to the device. An equal value returns
// early and spares a rewrite of the whole show.
bool Qor_CsaForCsaDevices::storeStartScene() {
    uint16_t stored = 0;
    if (!readStartSceneIntoShow(stored)) return false;
    if (stored == _startScene) return true;
    return writeStartSceneIntoShow(_startScene);
}

// Converts a stored show to the version the device needs by loading it, renumbering its scenes and
// writing it back.
bool Qor_CsaForCsaDevices::updateShowVersion(Qor_FirmwareManagementInterface* firmware) {
    const Qor_CsaSpecification* specification = getCsaSpecification();
    if (!specification) return notSupported();
    const int32_t stored = getShowVersionIntoDevice();
    // An unreadable or unknown version and an empty show leave nothing to convert, which counts as
    // success.
    if (stored == 0 || stored == 511) return true;
    if (stored == specification->getShowVersionNeedByDevice()) return true;
    Qor_CallBackShowToFirmware bridge(firmware);
    addCallBackOnProgress(&bridge);
    // Declared after the bridge, so the callback is removed before the bridge is destroyed, on the
    // early returns too.
    struct Unlisten {
        ~Unlisten() { owner.removeCallBackOnProgress(&bridge); }
        Qor_CsaForCsaDevices& owner;
        Qor_CallBackShowToFirmware& bridge;
    } unlisten{*this, bridge};
    Qor_CsaShow show(pTemporaryChannels(), 1);
    ShowCleaner cleaner{show};
    if (!pReadDeviceShow(show)) return false;
    std::unique_ptr<Qor_SceneIndex> index(specification->createSceneIndex());
    if (!index) return false;
    show.reIndexScenes(index.get());
    return writeShow(show, DefaultProjectDirectory(), true);
}

// Names are loaded on first use. An index without a name gives an invalid variant, which
// reloadStartScene takes as failure.
Qor_Variant Qor_CsaForCsaDevices::startingSceneAfterPowerUpNames_fromShow(uint16_t index) {
    if (_startNames.empty()) buildStartScenesValuesFromDeviceShow();
    const auto found = _startNames.find(index);
    if (found == _startNames.end()) return Qor_Variant();
    return Qor_NamedVariant(found->second, Qor_Variant(unsigned(index)));
}

// Unlike the name lookup, this asks the device on each call. A failure gives an empty list, on
// which the callers disable the setting.
std::list<Qor_Variant> Qor_CsaForCsaDevices::startingSceneAfterPowerUpValues_fromShow() {
    std::list<Qor_Variant> values;
    if (!buildStartScenesValuesFromDeviceShow()) return values;
    for (const auto& [index, name] : _startNames)
        values.push_back(Qor_NamedVariant(name, Qor_Variant(unsigned(index))));
    return values;
}

bool Qor_CsaForCsaDevices::addCsaSettings(Qor_OrbSettingsInterface* settings,
                                          Qor_SettingItemChanger* changer) {
    if (!settings) {
        Qor_Object::setErrorD(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    // Kept for getStartSceneItem, which uses it when this object is not a Qor_Device, so the
    // settings must stay alive as long as that can happen.
    _settings = settings;
    const std::list<Qor_Variant> choices = startingSceneAfterPowerUpValues_fromShow();
    auto* item = new Qor_SettingItem(StartSceneItem, changer, "Starting parameter",
                                     "Starting Scene After Power Up", std::string(),
                                     Qor_Variant::VT_Qor_NamedVariant, choices);
    settings->addSettingItem(item);
    // With no choices the item is still added but disabled; a later writeShow can fill and enable
    // it.
    item->setEnabled(!choices.empty());
    item->setHint("Write a show with scenes to enable this list");
    return true;
}

Qor_SettingItem* Qor_CsaForCsaDevices::getStartSceneItem() const {
    // The device's own settings (models that declare item 9 themselves), else those given
    // to addCsaSettings.
    Qor_OrbSettingsInterface* settings = _settings;
    // A cast across to the device side of the object. For a device, its own settings replace the
    // kept pointer, and a device without settings gives null even if addCsaSettings was called.
    if (auto* device = dynamic_cast<Qor_Device*>(const_cast<Qor_CsaForCsaDevices*>(this))) {
        if (!device->isInterfaceSupported(Qor_InterfaceType_OrbSettings)) return nullptr;
        settings = dynamic_cast<Qor_OrbSettingsInterface*>(
            device->getInterface(Qor_InterfaceType_OrbSettings));
        if (!settings) {
            Qor_Object::setErrorD(Qor_Error_Qor_InternalError, std::string());
            return nullptr;
        }
    }
    return settings ? settings->getSettingItemByUID(StartSceneItem) : nullptr;
}

void Qor_CsaForCsaDevices::eraseStartScene() {
    if (Qor_SettingItem* item = getStartSceneItem()) {
        item->setAllowedValues({});
        // Set before the event, so that listeners asking for the start scene get 0.
        setStartScene(0);
        item->emitOnValueChange(Qor_Variant(0));
        item->setEnabled(false);
    }
}

bool Qor_CsaForCsaDevices::reloadStartScene() {
    // An empty show has no start scene to reload, so this is a success without an event.
    if (getShowVersionIntoDevice() == 511) return true;
    uint16_t stored = NoStartScene;
    if (!readStartSceneIntoShow(stored)) return false;
    const Qor_Variant named = startingSceneAfterPowerUpNames_fromShow(stored);
    if (!named.isValid()) return false;
    Qor_SettingItem* item = getStartSceneItem();
    // An event goes out only when the device's start scene differs from the kept one, so an
    // unchanged value stays silent.
    if (item && stored != _startScene) item->emitOnValueChange(named);
    return true;
}
