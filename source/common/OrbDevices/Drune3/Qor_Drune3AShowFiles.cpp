// The files a Drune3A adds to a sampled show, and the NSA show's settings it takes over.
#include <sstream>

#include "Graphics/Qor_Bitmap.h"
#include "Graphics/Qor_Font.h"
#include "ObjectModel/Qor_SettingChanges.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Drune3/Qor_Drune3A.h"
#include "Ressources/Qor_Ressources.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"

namespace {

// Width and line height are in pixels; the height of a picture grows with its number of names.
constexpr uint32_t NameWidth = 106;
constexpr uint32_t NameLineHeight = 20;
constexpr uint16_t SceneIndex_Current = 0xFFFD;
// Highest scene number accepted as a start scene, the same as the upper bound of the "F Scene Nr."
// setting.
constexpr uint16_t MaxStartScene = 500;

// One line a name, black on white, saved at 16 bits a pixel and written under the file name.
bool writeNames(const std::vector<Qor_WString>& names, const char* file, Qor_Writer& writer,
                unsigned& step, unsigned count, Qor_Font& font) {
    // The failures up to the save return before the progress step is counted, and nothing has been
    // sent to the writer by then.
    Qor_Bitmap picture;
    // Three names give a picture of 106 by 60 pixels, one line of 20 for each.
    if (!picture.setSize(NameWidth, NameLineHeight * static_cast<uint32_t>(names.size())))
        return false;
    const _RGBA white{255, 255, 255, 0}, black{0, 0, 0, 0};
    picture.fill(white);
    // With no names there is nothing to draw, so the text call is skipped and its result cannot
    // fail the picture.
    if (!names.empty() && !picture.drawText(names, black, white, font)) return false;
    std::stringstream stream;
    if (!picture.save(stream, 16)) return false;
    writer.emitBigStepWritingProgress(step++, count, Qor_WString(L"Writing Scene Name"));
    return writer.writeFile(file, stream, 0);
}

}  // namespace

// Each name serves twice: as the resource under "Drune3_Languages/" and as the file under
// "Language\" on the device. The list must hold LanguageFileCount names, as missing ones would be
// null pointers that writeLanguagesFiles turns into strings.
const char* const Qor_Drune3A::FilesLanguagesListe[LanguageFileCount] = {
    "ColorChinese.bmp",  "ColorRussian.bmp",  "DimmerJapanese.bmp", "SceneChinese.bmp",
    "SceneRussian.bmp",  "SpeedJapanese.bmp", "ColorJapanese.bmp",  "DimmerChinese.bmp",
    "DimmerRussian.bmp", "SceneJapanese.bmp", "SpeedChinese.bmp",   "SpeedRussian.bmp",
    "SceneLockArea.bmp"};

int Qor_Drune3A::getSupportedFileVersion() const { return pFirmware() < 0x0101 ? 3 : 4; }

// Uses the same firmware gate as writeDeviceSpecificFiles, and the two must change together. From
// 0x0102 on it announces 14 steps, 13 of which are counted by writeLanguagesFiles.
unsigned Qor_Drune3A::getDeviceSpecificFileProgress() const {
    return pFirmware() < 0x0102 ? 1 : LanguageFileCount + 1;
}

bool Qor_Drune3A::writeDeviceSpecificFiles(Qor_Writer& writer, unsigned& step,
                                           unsigned count) const {
    // Older firmware gets no language pictures; that counts as success, and the step counter is
    // not moved.
    if (pFirmware() < 0x0102) return true;
    return writeLanguagesFiles(writer, step, count);
}

bool Qor_Drune3A::writeShowDeviceSpecificFiles(const Qor_Show* show, Qor_Writer& writer,
                                               unsigned& step, unsigned count) const {
    // Loaded once and lent to both picture writers. A missing font ends the job before any file is
    // written.
    Qor_Font font;
    if (!font.loadFont(Qor_Font::getDefaultFont())) {
        QOR_SET_ERROR(Qor_Error_Qor_MissingFont, std::string());
        return false;
    }
    // Only sampled shows reach a sampled device; anything else is refused.
    const auto* ssa = dynamic_cast<const Qor_SsaShow*>(show);
    // The cast also gives null for a null show, so that case is refused here as well.
    if (!ssa) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "the show is not a sampled show");
        return false;
    }
    // The scene picture goes first; if the zone picture then fails, the scene picture has already
    // been handed to the writer.
    if (!writeSceneNameBmp(*ssa, writer, step, count, font)) return false;
    return writeZoneNameBmp(*ssa, writer, step, count, font);
}

// Empty entries are skipped, so a line's position counts the scenes present and is not the key in
// the show: scene, empty, scene gives two lines and a height of 40.
bool Qor_Drune3A::writeSceneNameBmp(const Qor_SsaShow& show, Qor_Writer& writer, unsigned& step,
                                    unsigned count, Qor_Font& font) const {
    std::vector<Qor_WString> names;
    for (const auto& entry : show)
        if (entry.second) names.push_back(entry.second->getName());
    return writeNames(names, "SceneName_105x20.bmp", writer, step, count, font);
}

// Lines follow the zone index, but a missing zone leaves no gap and the names after it move up one
// line.
bool Qor_Drune3A::writeZoneNameBmp(const Qor_SsaShow& show, Qor_Writer& writer, unsigned& step,
                                   unsigned count, Qor_Font& font) const {
    std::vector<Qor_WString> names;
    for (unsigned i = 0; i < show.getZonesCount(); ++i)
        if (const Qor_SsaZone* zone = show.getZone(i)) names.push_back(zone->getName());
    return writeNames(names, "ZoneName_105x20.bmp", writer, step, count, font);
}

bool Qor_Drune3A::writeLanguagesFiles(Qor_Writer& writer, unsigned& step, unsigned count) const {
    Qor_Ressources* store = Qor_Ressources::getInstance();
    for (const char* name : FilesLanguagesListe) {
        const std::string file(name);
        // Counted before the resource is looked up, so a skipped picture still uses its step and
        // the progress stays in line with the announced total.
        writer.emitBigStepWritingProgress(
            step++, count,
            Qor_WString(L"Writing International File: " + std::wstring(file.begin(), file.end())));
        std::vector<unsigned char> bytes;
        // A missing resource, or no resource store at all, is no error: the file is left out and
        // the loop goes on. Only a failed write ends it with false.
        if (!store || !store->readArrayRessource(bytes, "images.xrc", "Drune3_Languages/" + file))
            continue;
        if (!writer.writeFile("Language\\" + file, bytes)) return false;
    }
    return true;
}

// Asked before the show is written too, so that a refused show leaves the device as it was.
bool Qor_Drune3A::checkSettingsForNsaShow(const Qor_NsaShow& show) const {
    const ZonesMergeMode merge = show.getZonesMergeMode();
    if (merge != ZonesMerge_Ltp && merge != ZonesMerge_ZoneOrder) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Zones merge mode not supported in SSA Devices");
        return false;
    }
    const Qor_NsaZone* zone = show.getZone(0);
    // Without zone 0 the start is a mere placeholder of 0, which is why the tests below ask for
    // the zone as well.
    const uint16_t start = zone ? static_cast<uint16_t>(zone->getStartScene()) : 0;
    if (zone && start == SceneIndex_Current) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "SceneCurrent , is an invalid value for stat scene of Zone 0");
        return false;
    }
    // Values from SceneIndex_NotSet upwards are markers, not scene numbers, so the limit is not
    // applied to them. Below that, 500 passes and 501 is refused.
    if (zone && start < SceneIndex_NotSet && start > MaxStartScene) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "the start scene of zone 0 is past the device's scene numbers");
        return false;
    }
    return true;
}

bool Qor_Drune3A::writeSettingsForNsaShow(const Qor_NsaShow& show) {
    const ZonesMergeMode merge = show.getZonesMergeMode();
    // Comes before the first setting is touched, so a refused show changes none. It also leaves
    // just two merge modes to tell apart further down.
    if (!checkSettingsForNsaShow(show)) return false;
    const Qor_NsaZone* zone = show.getZone(0);
    const uint16_t start = zone ? static_cast<uint16_t>(zone->getStartScene()) : 0;
    bool changed = false;
    Qor_SettingChanges changes;
    // An item that is absent or already has the value is passed over, so changed stays false when
    // the show asks for nothing new. The item is remembered while it still holds its old value.
    const auto update = [&changed, &changes](Qor_SettingItem* item, const Qor_Variant& value) {
        if (!item || item->getValue() == value) return;
        changes.remember(item);
        item->setValue(value);
        changed = true;
    };
    // Guards against a list that is shorter than expected, for example before declareSettings has
    // built it; the result is then an empty variant.
    const auto entry = [](const std::vector<Qor_Variant>& list, size_t index) {
        return index < list.size() ? list[index] : Qor_Variant();
    };
    update(getSettingItemByUID(SUID_MergeMode),
           entry(_mergeModes, merge == ZonesMerge_Ltp ? 0 : 1));
    Qor_SettingItem* mode = getSettingItemByUID(SUID_FirstStartMode);
    // A show without zones keeps the start-up behaviour as it is.
    if (zone && start < SceneIndex_NotSet) {
        // The mode has to go before the number, since pSetConfIni writes scene 1 when it is
        // switched to Scene. For start scene 12 the word becomes 1 and then 12; the other way
        // round it would end as 1.
        update(mode, entry(_firstStarts, FirstStart_Scene));
        update(getSettingItemByUID(SUID_StartSceneNumber), Qor_Variant(static_cast<int>(start)));
    } else if (zone && start == SceneIndex_Reserved) {
        update(mode, entry(_firstStarts, FirstStart_Recover));
    } else if (zone) {
        // Reached by the remaining markers of zone 0; SceneIndex_Current was already refused by
        // the check.
        update(mode, entry(_firstStarts, FirstStart_Off));
    }
    update(getSettingItemByUID(SUID_SimulateLastTrigger),
           Qor_Variant(show.getSimulateMissingTimeTrigger()));
    // Nothing is stored when no value differed, which also spares the device a restart. Otherwise
    // the outcome of the store is the method's result.
    return changed ? changes.store([this] { return storeSettings(false); }) : true;
}
