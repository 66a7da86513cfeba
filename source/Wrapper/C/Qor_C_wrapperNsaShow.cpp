// NSA show builder: the show, its zones, scenes and steps.

#include <libxml/tree.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Qor_Utf8Text.h"
#include "Runtime/Qor_WString.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperNsaBook.h"

namespace {

Qor_CWrapperNsaBook& book() { return Qor_CWrapperNsaBook::get(); }

// UTF-8, as the app's names are; a byte that starts no UTF-8 sequence is the Latin-1
// character it always was for byte-string callers.
Qor_WString wideOf(const char* bytes) {
    Qor_WString wide;
    wide.fromUtf8String(Qor_Utf8Text::fromUtf8OrLatin1(bytes));
    return wide;
}

// Its result is always false, so a check can be written as a condition followed by "or refuse",
// and the error is raised only when the condition fails. The caller passes its own line, so that
// the error points at the check and not at this helper.
bool refuse(Qor_ErrorCode code, uint32_t line) {
    Qor_CWrapper::raise(code, std::string(), line);
    return false;
}

// A channel the show does not have is refused: the settings list would be read past its end.
bool inShow(const Qor_NsaShow& show, uint64_t channel) {
    // Channels count from 0: with 512 channels, 511 passes and 512 is refused. The 64-bit
    // parameter also lets a caller test the last index of a whole block.
    return channel < show.getChannelsCount() || refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
}

// Parts of two shows are never mixed: positions would name the other show's lists.
bool sameShow(const Qor_Show* a, const Qor_Show* b) {
    // Only addresses are compared, both seen as Qor_Show, so the two sides match even where one
    // caller holds the show as a Qor_NsaShow.
    return a == b || refuse(Qor_Error_UsageError, __LINE__);
}

}  // namespace

// Resolves a show part and checks that what it refers to still lives.
#define QOR_CW_PART(var, Type, handle, ...)       \
    QOR_CW_OBJECT(var, Type, handle, __VA_ARGS__) \
    if (!book().usable(var.get())) return __VA_ARGS__;

extern "C" {

// Copies one field into another and stores the record's own address in it, so a caller can compare
// what came back with what it passed. A null record is returned as null.
void* Qor_playWithTest(Qor_C_PlayWithTest* record) {
    if (record) {
        record->copy = record->value;
        record->self = record;
    }
    return record;
}

// A new show starts with 512 channels; Qor_NsaShow_SetChannelCount changes that.
uint64_t Qor_NsaShow_NewHandle(void) { return book().publish(new Qor_NsaShow(512)); }

void Qor_NsaShow_ShowXML(uint64_t handle) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    xmlNode* node = show->toXmlNode();
    if (!node) return;
    xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!doc) {
        // The node has no document to own it yet, so it must be freed by hand on this path.
        xmlFreeNode(node);
        Qor_CWrapper::raise(Qor_Error_System_OutOfMemory, std::string(), __LINE__);
        return;
    }
    // From here the document owns the node, and xmlFreeDoc below frees both. Freeing the node as
    // well would free it twice.
    xmlDocSetRootElement(doc, node);
    xmlChar* buffer = nullptr;
    int size = 0;
    // The last argument asks for indented output. The buffer is allocated by libxml2 and stays
    // null when the dump fails, in which case nothing is printed; it is given back with xmlFree.
    xmlDocDumpFormatMemory(doc, &buffer, &size, 1);
    if (buffer) std::printf("%s\n", reinterpret_cast<const char*>(buffer));
    // Flushed so that the text appears at once, even when standard output is buffered.
    std::fflush(stdout);
    xmlFree(buffer);
    xmlFreeDoc(doc);
}

uint8_t Qor_NSaShow_WriteToXMLFile(uint64_t handle, const char* path) {
    QOR_CW_PART(show, Qor_NsaShow, handle, 0)
    QOR_CW_POINTER(path, 0)
    return show->toXmlFile(path) ? 1 : 0;
}

void Qor_NsaShow_SetName(uint64_t handle, const char* name) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_POINTER(name)
    show->setName(wideOf(name));
}

// Both handles must be usable before the shows are compared, since the scene is asked for its
// show.
void Qor_NsaShow_AddScene(uint64_t handle, uint64_t sceneHandle) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_PART(scene, Qor_NsaScene, sceneHandle)
    if (sameShow(show.get(), scene->getShow())) show->addScene(scene.get());
}

void Qor_NsaShow_setScene(uint64_t handle, uint64_t sceneHandle, uint32_t index) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_PART(scene, Qor_NsaScene, sceneHandle)
    if (sameShow(show.get(), scene->getShow())) show->setScene(index, scene.get());
}

void Qor_NsaShow_AddZone(uint64_t handle, uint64_t zoneHandle) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_PART(zone, Qor_NsaZone, zoneHandle)
    if (sameShow(show.get(), zone->getNsaShow())) show->addZone(zone.get());
}

// A position equal to the number of zones is accepted and means the end: with three zones, 3 is
// allowed and 4 is refused. The position is tested before the shows are compared, so its error
// comes first when both are wrong.
void Qor_NsaShow_InsertZone(uint64_t handle, uint64_t zoneHandle, uint32_t position) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_PART(zone, Qor_NsaZone, zoneHandle)
    if (position > show->getZonesCount()) {
        refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
        return;
    }
    if (sameShow(show.get(), zone->getNsaShow())) show->insertZone(position, zone.get());
}

// All three parts are resolved and matched to one show before anything is changed, so a refused
// handle leaves show, scene and zone as they were.
void Qor_NsaShow_AddSceneInZone(uint64_t handle, uint64_t sceneHandle, uint64_t zoneHandle,
                                uint8_t startScene) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_PART(scene, Qor_NsaScene, sceneHandle)
    QOR_CW_PART(zone, Qor_NsaZone, zoneHandle)
    if (!sameShow(show.get(), scene->getShow()) || !sameShow(show.get(), zone->getNsaShow()))
        return;
    scene->setAffectedZone(zone.get());
    // If the show does not take the scene, the zone keeps its former start scene. The affected
    // zone set just above stays with the scene.
    if (!show->addScene(scene.get())) return;
    if (startScene) zone->setStartScene(scene.get());
}

// The mode arrives as a plain integer and is tested before it becomes an enum value. A mode added
// outside the range from ZonesMerge_Na to ZonesMerge_Htp would need this test widened.
void Qor_NsaShow_SetMergeMode(uint64_t handle, int32_t mode) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (mode < Qor_NsaShow::ZonesMerge_Na || mode > Qor_NsaShow::ZonesMerge_Htp) {
        refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
        return;
    }
    show->setZonesMergeMode(static_cast<Qor_NsaShow::ZonesMergeMode>(mode));
}

// The maximum itself is allowed. The count matters to later calls: it bounds the channel setters,
// and it decides how many bytes are read for zone flags and step values.
void Qor_NsaShow_SetChannelCount(uint64_t handle, uint32_t count) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (count > Qor_Show::MaxXmlChannelsCount) {
        refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
        return;
    }
    show->setChannelsCount(count);
}

void Qor_NsaShow_SetChannelSetting(uint64_t handle, uint32_t channel, int32_t type, uint8_t fade,
                                   uint8_t dimmer, uint32_t colorMin, uint32_t colorMax) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (!inShow(*show.get(), channel)) return;
    // A reference into the show's own settings, so the setters below change the show directly. It
    // must be taken after the inShow check.
    Qor_ChannelSetting& setting = show->channelSetting(channel);
    setting.setChannelType(static_cast<fyxChannelType>(type));
    setting.setFadeFlag(fade != 0);
    setting.setDimmerFlag(dimmer != 0);
    setting.setColorMin(colorMin);
    setting.setColorMax(colorMax);
}

// Reads five numbers per channel, in the order type, fade, dimmer, lowest and highest colour, so
// the array must hold five times count values. An empty or negative count returns before the
// pointer is looked at.
void Qor_NsaShow_SetAllChannelsSettings(uint64_t handle, const uint32_t* settings, int32_t count) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (count <= 0) return;
    QOR_CW_POINTER(settings)
    if (!inShow(*show.get(), uint64_t(count) - 1)) return;
    // The last channel was checked before the loop, so a block that is too long is refused whole
    // and no channel is half written.
    for (int32_t channel = 0; channel < count; ++channel) {
        // Channel 0 uses values 0 to 4, and channel 2 uses 10 to 14.
        const uint32_t* row = settings + 5 * std::ptrdiff_t(channel);
        Qor_ChannelSetting& setting = show->channelSetting(unsigned(channel));
        // Callers pass the type as an unsigned number; the cast to int32_t brings back a negative
        // one before it becomes the enum.
        setting.setChannelType(static_cast<fyxChannelType>(int32_t(row[0])));
        setting.setFadeFlag(row[1] != 0);
        setting.setDimmerFlag(row[2] != 0);
        setting.setColorMin(row[3]);
        setting.setColorMax(row[4]);
    }
}

// This and the four setters after it change one field of one channel and leave the others alone.
// An index past the last channel raises the error from inShow and changes nothing.
void Qor_NsaShow_SetChannelType(uint64_t handle, uint32_t channel, int32_t type) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (inShow(*show.get(), channel))
        show->channelSetting(channel).setChannelType(static_cast<fyxChannelType>(type));
}

void Qor_NsaShow_SetChannelFadeFlag(uint64_t handle, uint32_t channel, uint8_t flag) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (inShow(*show.get(), channel)) show->channelSetting(channel).setFadeFlag(flag != 0);
}

void Qor_NsaShow_SetChannelDimmerFlag(uint64_t handle, uint32_t channel, uint8_t flag) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (inShow(*show.get(), channel)) show->channelSetting(channel).setDimmerFlag(flag != 0);
}

void Qor_NsaShow_SetChannelColorMin(uint64_t handle, uint32_t channel, uint32_t value) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (inShow(*show.get(), channel)) show->channelSetting(channel).setColorMin(value);
}

void Qor_NsaShow_SetChannelColorMax(uint64_t handle, uint32_t channel, uint32_t value) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    if (inShow(*show.get(), channel)) show->channelSetting(channel).setColorMax(value);
}

// A rule already in the list is not added twice: it would be written twice.
void Qor_NsaShow_AddTca(uint64_t handle, uint64_t tcaHandle) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_PART(tca, Qor_NsaTca, tcaHandle)
    if (!sameShow(show.get(), tca->getOwnerShow())) return;
    // A rule from Qor_NsaShow_AddNewTca is already in the list, so adding it again ends here
    // quietly, with no error.
    for (unsigned i = 0; i < show->getTcaCount(); ++i)
        if (show->getTca(i) == tca.get()) return;
    show->addTca(tca.get());
}

uint64_t Qor_NsaShow_AddNewTca(uint64_t handle) {
    QOR_CW_PART(show, Qor_NsaShow, handle, 0)
    // Without the rule classes no rule is made, and their error stays the last one.
    Qor_NsaTca* tca = show->addNewTca();
    // The show lists the rule before it has a handle. If no handle can be made, publish takes the
    // rule out of the list again and destroys it.
    return tca ? book().publish(tca) : 0;
}

// The index is needed only for the renumbering, and the unique_ptr frees it on each way out.
void Qor_NsaShow_ReIndexScenes(uint64_t handle, uint64_t nsaHandle) {
    QOR_CW_PART(show, Qor_NsaShow, handle)
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, nsaHandle)
    std::unique_ptr<Qor_SceneIndex> index(nsa->createSceneIndex());
    // The renumbering's own 181 says what failed: kept, not replaced by a bare one.
    if (index && show->reIndexScenes(index.get())) return;
    // The general error is set in two cases: no index was made, or the renumbering failed with
    // some error other than 181 as the last one.
    if (!index || Qor_Object::getLastError() != Qor_Error_Qor_InvalidShow)
        Qor_Object::setErrorD(Qor_Error_Qor_InvalidShow, std::string(), true,
                              Qor_CWrapper::kSourcePath, __LINE__);
}

// The scene is made for this one show; sameShow later refuses to add it to another.
uint64_t Qor_NsaScene_NewHandle(uint64_t handle) {
    QOR_CW_PART(show, Qor_NsaShow, handle, 0)
    return book().publish(new Qor_NsaScene(show.get(), nullptr));
}

void Qor_NsaScene_SetName(uint64_t handle, const char* name) {
    QOR_CW_PART(scene, Qor_NsaScene, handle)
    QOR_CW_POINTER(name)
    scene->setName(wideOf(name));
}

void Qor_NsaScene_SetFadeTransition(uint64_t handle, uint8_t flag) {
    QOR_CW_PART(scene, Qor_NsaScene, handle)
    scene->setFadeTransition(flag != 0);
}

// A step may be added to a scene several times, as nothing here looks for duplicates. For that
// reason pForget collects all its positions when the step is released.
void Qor_NsaScene_AddNsaStep(uint64_t handle, uint64_t stepHandle) {
    QOR_CW_PART(scene, Qor_NsaScene, handle)
    QOR_CW_PART(step, Qor_NsaStep, stepHandle)
    if (sameShow(scene->getShow(), step->getShow())) scene->addNsaStep(step.get());
}

// Returns how many steps were added, and what was added before a refusal stays. With five handles
// of which the third is released, the result is 2 and the scene has gained the first two. A
// refused scene or an empty list gives 0.
int32_t Qor_NsaScene_AddNsaSteps(uint64_t handle, const uint64_t* steps, int32_t count) {
    QOR_CW_PART(scene, Qor_NsaScene, handle, 0)
    if (count <= 0) return 0;
    QOR_CW_POINTER(steps, 0)
    for (int32_t i = 0; i < count; ++i) {
        QOR_CW_PART(step, Qor_NsaStep, steps[i], i)
        if (!sameShow(scene->getShow(), step->getShow())) return i;
        scene->addNsaStep(step.get());
    }
    return count;
}

void Qor_NsaScene_SetLoopCount(uint64_t handle, uint32_t count) {
    QOR_CW_PART(scene, Qor_NsaScene, handle)
    scene->setLoopCount(count);
}

// Needs a live zone of the same show, so this call cannot clear the zone. The book does that
// itself when the zone is released.
void Qor_NsaScene_SetAffectedZone(uint64_t handle, uint64_t zoneHandle) {
    QOR_CW_PART(scene, Qor_NsaScene, handle)
    QOR_CW_PART(zone, Qor_NsaZone, zoneHandle)
    if (sameShow(scene->getShow(), zone->getNsaShow())) scene->setAffectedZone(zone.get());
}

void Qor_NsaScene_SetStopAtEnd(uint64_t handle, uint8_t flag) {
    QOR_CW_PART(scene, Qor_NsaScene, handle)
    scene->setStopAtEnd(flag != 0);
}

// One state for the zone as a whole; Qor_NsaZone_AffectedChannel is the form that chooses channel
// by channel.
uint64_t Qor_NsaZone_NewHandle(uint64_t handle, uint8_t defaultState) {
    QOR_CW_PART(show, Qor_NsaShow, handle, 0)
    return book().publish(new Qor_NsaZone(show.get(), defaultState != 0));
}

// No length is passed: the array must hold one byte for each channel the show has at this moment,
// so the channel count should be set first.
uint64_t Qor_NsaZone_AffectedChannel(uint64_t handle, const uint8_t* flags) {
    QOR_CW_PART(show, Qor_NsaShow, handle, 0)
    QOR_CW_POINTER(flags, 0)
    std::vector<bool> affected(show->getChannelsCount());
    // Only a byte of exactly 1 marks a channel. Values such as 2 or 255 leave it out, unlike the
    // flags elsewhere here, where any non-zero byte is true.
    for (size_t channel = 0; channel < affected.size(); ++channel)
        affected[channel] = flags[channel] == 1;
    return book().publish(new Qor_NsaZone(show.get(), affected));
}

void Qor_NsaZone_SetName(uint64_t handle, const char* name) {
    QOR_CW_PART(zone, Qor_NsaZone, handle)
    QOR_CW_POINTER(name)
    zone->setName(wideOf(name));
}

void Qor_NsaZone_SetStartScene(uint64_t handle, uint64_t sceneHandle) {
    QOR_CW_PART(zone, Qor_NsaZone, handle)
    QOR_CW_PART(scene, Qor_NsaScene, sceneHandle)
    zone->setStartScene(scene.get());
}

// The step is bound to this show, whose channel count Qor_NsaStep_SetValues later uses as its
// length.
uint64_t Qor_NsaStep_NewHandle(uint64_t handle) {
    QOR_CW_PART(show, Qor_NsaShow, handle, 0)
    return book().publish(new Qor_NsaStep(show.get()));
}

// Reads one byte per channel of the step's own show, so the array must be at least that long; with
// 512 channels, 512 bytes are read. The show can be asked for its count because the usable check
// has confirmed that it still lives.
void Qor_NsaStep_SetValues(uint64_t handle, const uint8_t* values, uint32_t waitTime,
                           uint32_t fadeTime) {
    QOR_CW_PART(step, Qor_NsaStep, handle)
    QOR_CW_POINTER(values)
    step->setValues(values, step->getShow()->getChannelsCount());
    // The parameters come in the order wait, then fade, while the calls run the other way round.
    // Both are uint32_t, so swapped arguments would compile without a word.
    step->setFadeTime(fadeTime);
    step->setWaitTime(waitTime);
}

}  // extern "C"
