// The binary image of a computed show, layouts 2 and 3.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {

// Appends two bytes in the given order. Layout 3 passes little endian for its fields, while layout
// 2 passes the order taken from the specification.
void put16(std::vector<unsigned char>& bytes, uint16_t value, Endianness order) {
    bytes.push_back(Qor_FirstByte(value, order));
    bytes.push_back(Qor_SecondByte(value, order));
}
// Overwrites two bytes already present, so the caller must have grown the vector past at + 1.
// Layout 2 uses it to fill its offset table once a scene's position is known.
void put16At(std::vector<unsigned char>& bytes, size_t at, uint16_t value, Endianness order) {
    bytes[at] = Qor_FirstByte(value, order);
    bytes[at + 1] = Qor_SecondByte(value, order);
}
void put32Le(std::vector<unsigned char>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// Overwrites four bytes that must already exist. The layout 3 writer reserves offsets as zeros and
// fills them here when it reaches the scene they point to.
void put32LeAt(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
void padTo(std::vector<unsigned char>& bytes, size_t multiple) {
    while (bytes.size() % multiple) bytes.push_back(0);
}
// Smallest multiple not below value: roundUp(13, 4) is 16 / 4 * 4 = 16, and roundUp(16, 4) is 19 /
// 4 * 4 = 16. Zero stays zero, so an empty table adds nothing to a size.
uint64_t roundUp(uint64_t value, uint64_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}
// Reads without a bounds check; callers prove the range with fits first.
uint16_t get16(const std::vector<unsigned char>& bytes, uint64_t at, Endianness order) {
    return endianToUint16(bytes[at], bytes[at + 1], order);
}
uint32_t get32Le(const std::vector<unsigned char>& bytes, uint64_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
// Subtracts instead of adding at and length, so a huge length cannot wrap around. With 12 bytes,
// at 10 accepts a length of 2 and refuses 3; at 12 accepts a length of 0. The first test must stay
// first, because it keeps the subtraction from going below zero.
bool fits(const std::vector<unsigned char>& bytes, uint64_t at, uint64_t length) {
    return at <= bytes.size() && length <= bytes.size() - at;
}
// Logs the position and the data size, sets the load error and returns false, so a loader can
// report and leave in one return statement.
bool loadFailed(Qor_Object& show, const char* where, uint64_t position, size_t size) {
    show.getClassErrorStream() << where << position << ", data.size:" << size << std::endl;
    Qor_Object::setErrorD(Qor_Error_Qor_ShowLoadFailed, std::string());
    return false;
}
bool fail(Qor_ErrorCode code, const std::string& message = std::string()) {
    Qor_Object::setErrorD(code, message);
    return false;
}
// Triggers read from an image until they are given to their scenes.
struct TriggerList {
    // Deletes what is still in the list, which covers the early returns of the loaders. Entries
    // set to null by pAttachTriggers belong to a scene by then, and deleting null does nothing.
    ~TriggerList() {
        for (Qor_TimeTrigger* trigger : triggers) delete trigger;
    }
    std::vector<Qor_TimeTrigger*> triggers;
};
// Holds a scene while it is being read. Until release() is called, leaving the scope empties and
// deletes it, so a scene that fails halfway never reaches the show's map.
struct SceneGuard {
    ~SceneGuard() {
        if (!scene) return;
        scene->deleteAndCleanContents();
        delete scene;
    }
    // Hands ownership to the caller and clears the pointer, so the destructor leaves the scene
    // alone.
    Qor_CsaScene* release() {
        Qor_CsaScene* taken = scene;
        scene = nullptr;
        return taken;
    }
    Qor_CsaScene* scene;
};

}  // namespace

// Lists scenes by ascending index, skipping null entries. The size, the scene count, the offset
// table and the records of layout 2 are all built from this list and so agree with one another.
std::vector<const Qor_CsaScene*> Qor_CsaShow::pV2Scenes() const {
    std::vector<const Qor_CsaScene*> scenes;
    for (const auto& [index, scene] : _scenes)
        if (scene && index != SceneIndex_Blackout) scenes.push_back(scene);
    return scenes;
}

// Rounds scenes up to an even size, matching the zero byte the writer adds after an odd record:
// records of 31 and 40 bytes count as 32 + 40 = 72.
uint64_t Qor_CsaShow::getSceneBlocSize_V2() const {
    uint64_t size = 0;
    for (const Qor_CsaScene* scene : pV2Scenes())
        size += roundUp(scene->getMemorySize(Qor_CSA_ShowVersion_2), 2);
    return size;
}

// Adds the parts in the order exportToByteArray_V2 writes them: a 12-byte header, two bytes per
// port, the trigger block, one byte per channel, two bytes per table entry, then the scenes. A
// change to either function needs the same change in the other.
uint64_t Qor_CsaShow::getMemorySize_V2() const {
    const uint64_t ports = getPortTriggerList().size();
    return 12 + 2 * ports +
           getTimeTriggerBlocSize(getTimeTriggerList(), Qor_TimeTrigger::SceneOnOneByte) +
           getChannelsCount() + 2 * pV2Scenes().size() + getSceneBlocSize_V2();
}

// Counts one length byte plus the text for each name, then the closing zero and the padding to an
// even size. Names of 5 and 6 bytes give 13, and the closing zero makes 14; names of 5 and 5 bytes
// give 12, and zero plus padding also make 14. With no names the result is 2.
uint64_t Qor_CsaShow::pSceneNamesSize() const {
    uint64_t size = 0;
    for (const auto& [index, scene] : _scenes)
        if (scene && index != SceneIndex_Blackout)
            size += cutSceneName(scene->getName()).size() + 1;
    return size + (size % 2 == 0 ? 2 : 1);
}

uint64_t Qor_CsaShow::getSceneBlocSize(const Qor_CsaSpecification& specification) const {
    if (specification.getShowVersionNeedByDevice() == ShowVersion_CsaV2)
        return getSceneBlocSize_V2();
    uint64_t size = 0;
    for (const auto& [index, scene] : _scenes)
        if (scene) size += roundUp(scene->getMemorySize(Qor_CSA_ShowVersion_3), 2);
    // Reserves room for the blackout scene the export adds when the device has one and the show
    // does not. With 11 channels that is 23 bytes, rounded up to 24. During the export itself the
    // scene is already in the map and is counted by the loop above instead.
    if (specification.hasBlackOutScene() && !getBlackoutScene())
        size += roundUp(getDefaultBlackoutSceneSize_V3(), 2);
    return size;
}

// Predicts the length of the layout 3 image without building it. The export stores this number in
// the header and the loader uses it as the limit for the scene names, so it has to follow the
// writer's sections and padding exactly.
uint64_t Qor_CsaShow::getMemorySize_V3(const Qor_CsaSpecification& specification) const {
    // Counts offset table entries. The blackout scene has none, since its offset sits in the
    // header, but its record is still part of the scene block.
    uint64_t tables = 0;
    for (const auto& [index, scene] : _scenes)
        if (scene && index != SceneIndex_Blackout) ++tables;
    // Header, port pairs and triggers are rounded as one piece because the writer pads only after
    // the triggers. Three pairs and a 5-byte trigger block give 28 + 12 + 5 = 45, rounded up to
    // 48.
    uint64_t size =
        roundUp(28 + 4 * getPortTriggerListV3().size() +
                    getTimeTriggerBlocSize(getTimeTriggerList(), Qor_TimeTrigger::SceneOnTwoBytes),
                4);
    size += roundUp(2 * getChannelsCount(), 4);
    size += roundUp(4 * getMsbMap().size(), 4);
    size += roundUp(4 * tables, 4);
    if (specification.getShowVersionNeedByDevice() == ShowVersion_CsaV3) {
        size += pSceneNamesSize();
        size += getSceneBlocSize(specification);
    } else {
        for (const auto& [index, scene] : _scenes)
            if (scene) size += roundUp(scene->getMemorySize(Qor_CSA_ShowVersion_3), 2);
    }
    return size;
}

// For a version other than these two, sets an error and returns 0. That cannot be confused with an
// empty show, as both layouts have a header that makes the size larger than 0.
uint64_t Qor_CsaShow::getMemorySize(const Qor_CsaSpecification& specification) const {
    switch (specification.getShowVersionNeedByDevice()) {
        case ShowVersion_CsaV2:
            return getMemorySize_V2();
        case ShowVersion_CsaV3:
            return getMemorySize_V3(specification);
        default:
            fail(Qor_Error_Qor_NotSupported);
            return 0;
    }
}

bool Qor_CsaShow::exportToByteArray(std::vector<unsigned char>& bytes,
                                    const Qor_CsaSpecification& specification) {
    switch (specification.getShowVersionNeedByDevice()) {
        case ShowVersion_CsaV2:
            return exportToByteArray_V2(bytes, specification);
        case ShowVersion_CsaV3:
            return exportToByteArray_V3(bytes, specification);
        default:
            return fail(Qor_Error_Qor_InternalError, "Unknown CSA version");
    }
}

// Appends to bytes, and offsets count from base, so data already in the vector does not shift
// them. When false is returned, the vector keeps what was appended up to that point, and the
// caller has to discard it.
bool Qor_CsaShow::exportToByteArray_V2(std::vector<unsigned char>& bytes,
                                       const Qor_CsaSpecification& specification) {
    const Endianness order = specification.getEndianness();
    const size_t base = bytes.size();
    bytes.push_back(2);
    bytes.push_back(5);
    bytes.push_back(0);
    // The header stores channels in pairs, so an odd count is raised by one, which changes the
    // show itself and not just the image. This comes before the size and channel bytes are
    // computed, so they see the even count.
    if (getChannelsCount() % 2) setChannelsCount(getChannelsCount() + 1);
    if (getChannelsCount() == 0 || getChannelsCount() > 512)
        return fail(Qor_Error_Qor_CsaTooManyChannels);
    // Pairs minus one fit a byte: 2 channels give 0 and 512 give 255. A count of 0 would go below
    // zero here, which is why it is refused above. The loader reverses it with (b + 1) * 2.
    bytes.push_back(static_cast<unsigned char>(getChannelsCount() / 2 - 1));
    // Size in whole KiB, rounded down and raised to at least 1: 900 bytes give 1 and 2500 bytes
    // give 2.
    uint64_t kib = getMemorySize_V2() / 1024;
    if (kib == 0) kib = 1;
    if (kib > 255) {
        getClassErrorStream() << "[Qor_CsaShow::exportToByteArray_V2] Show is bigger than "
                                 "255*1024 !!"
                              << std::endl;
        return fail(Qor_Error_Qor_ShowSizeTooBig);
    }
    bytes.push_back(static_cast<unsigned char>(kib));
    bytes.push_back(0);
    // The records actually written: the blackout scene has no place in this layout.
    const std::vector<const Qor_CsaScene*> scenes = pV2Scenes();
    if (scenes.size() > 0xFFFF) {
        getClassErrorStream() << "[Qor_CsaShow::exportToByteArray_V2] There is more than 65535 "
                                 "scenes!!"
                              << std::endl;
        return fail(Qor_Error_Qor_TooManyScenes);
    }
    put16(bytes, uint16_t(scenes.size()), order);
    const std::vector<uint16_t> ports = getPortTriggerList();
    // One byte counts the list: port 256 would read as no port with its entries spilling over
    // the triggers.
    if (ports.size() > 255) return fail(Qor_Error_OutOfBoundsParameter, "more than 255 ports");
    bytes.push_back(static_cast<unsigned char>(ports.size()));
    const std::list<Qor_TimeTrigger*> triggers = getTimeTriggerList();
    if (triggers.size() > 255) {
        getClassErrorStream() << "[Qor_CsaShow::exportToByteArray_V2] There is more than 255 "
                                 "time trigger!!"
                              << std::endl;
        return fail(Qor_Error_Qor_TooManyTimeTriggers);
    }
    bytes.push_back(static_cast<unsigned char>(triggers.size()));
    const uint64_t block = getTimeTriggerBlocSize(triggers, Qor_TimeTrigger::SceneOnOneByte);
    // The length of the trigger block lets the loader find the channel bytes without depending on
    // how the triggers were read.
    put16(bytes, uint16_t(block), order);
    for (uint16_t scene : ports) put16(bytes, scene, order);
    for (const Qor_TimeTrigger* trigger : triggers)
        if (!trigger->exportToByteArray(bytes, Qor_TimeTrigger::SceneOnOneByte)) return false;
    for (unsigned c = 0; c < getChannelsCount(); ++c)
        bytes.push_back(channelSetting(c).toOldBitField());
    // Remembers the table as an index, not a pointer, because appending scenes may reallocate the
    // vector. The zeros reserved here are replaced one entry at a time in the loop below.
    size_t table = bytes.size();
    bytes.resize(bytes.size() + 2 * scenes.size(), 0);
    for (const Qor_CsaScene* scene : scenes) {
        // Offsets are counted in 16-bit words from the start of the image: a scene at byte 600 is
        // stored as 300. Two bytes can thus reach byte 131070, and a scene starting further on
        // makes the export fail.
        const uint64_t words = (bytes.size() - base) / 2;
        if (words > 0xFFFF) return fail(Qor_Error_Qor_ShowSizeTooBig);
        put16At(bytes, table, uint16_t(words), order);
        table += 2;
        if (!scene->exportToByteArray(bytes, Qor_CSA_ShowVersion_2, order)) return false;
        // Keeps the next scene on a word boundary; an odd position could not be expressed as a
        // word offset.
        if ((bytes.size() - base) % 2) bytes.push_back(0);
    }
    return true;
}

bool Qor_CsaShow::exportToByteArray_V3(std::vector<unsigned char>& bytes,
                                       const Qor_CsaSpecification& specification) {
    // Runs before anything is appended, so a failure here leaves bytes untouched.
    if (!buildExtraChannelsInformations()) return false;
    // A device with a blackout scene always gets one; the default one lives for this export.
    struct DefaultBlackout {
        // Runs on every return after this point, including the failures. The scene leaves the map
        // before it is deleted, so the show never holds a dangling pointer. If the show had its
        // own blackout scene, the pointer is null and nothing is removed.
        ~DefaultBlackout() {
            if (!scene) return;
            show->removeScene(SceneIndex_Blackout);
            scene->deleteAndCleanContents();
            delete scene;
        }
        Qor_CsaShow* show;
        Qor_CsaScene* scene = nullptr;
    } blackout{this};
    // The default scene goes into the map before the size is computed and before the scenes are
    // written, so both treat it like a scene of the show.
    if (specification.hasBlackOutScene() && !getBlackoutScene()) {
        blackout.scene = Qor_CsaScene::buildBlackoutScene(this);
        setBlackoutScene(blackout.scene);
    }
    const size_t base = bytes.size();
    bytes.push_back(3);
    bytes.push_back(0);
    if (getChannelsCount() >= 0xFFFF) return fail(Qor_Error_Qor_CsaTooManyChannels);
    put16(bytes, uint16_t(getChannelsCount()), Qor_LittleEndian);
    const uint64_t size = getMemorySize_V3(specification);
    if (size >= 0xFFFFFFFFu) return fail(Qor_Error_Qor_ShowSizeTooBig);
    // This size is calculated ahead and not patched afterwards, so it is right only as long as
    // getMemorySize_V3 matches the sections written below.
    put32Le(bytes, uint32_t(size));
    // A start scene cut to 16 bits would start another scene.
    if (_startScene > 0xFFFF)
        return fail(Qor_Error_OutOfBoundsParameter,
                    "start scene " + std::to_string(_startScene) + " past 65535");
    put16(bytes, uint16_t(_startScene), Qor_LittleEndian);
    // Keeps the filter and ascending order of the map for the table and the names. The final loop
    // walks the map in the same order, so the n-th offset, the n-th name and the n-th record
    // belong to the same scene.
    std::vector<std::pair<uint32_t, const Qor_CsaScene*>> tables;
    for (const auto& [index, scene] : _scenes)
        if (scene && index != SceneIndex_Blackout) tables.emplace_back(index, scene);
    if (tables.size() > 0xFFFF) {
        getClassErrorStream() << "[Qor_CsaShow::exportToByteArray_V3] There is more than 65535 "
                                 "scenes!!"
                              << std::endl;
        return fail(Qor_Error_Qor_TooManyScenes);
    }
    put16(bytes, uint16_t(tables.size()), Qor_LittleEndian);
    // A port's scene cut to 16 bits would start another scene.
    for (const auto& [index, scene] : _scenes)
        if (scene && scene->getPortTrigger() != 0 && index > 0xFFFF)
            return fail(Qor_Error_OutOfBoundsParameter,
                        "scene " + std::to_string(index) + " of a port trigger past 65535");
    const std::multimap<uint16_t, uint16_t> ports = getPortTriggerListV3();
    if (ports.size() > 0xFFFF)
        return fail(Qor_Error_Qor_ShowSizeTooBig, "Show contains too much port triggers");
    put16(bytes, uint16_t(ports.size()), Qor_LittleEndian);
    const std::list<Qor_TimeTrigger*> triggers = getTimeTriggerList();
    if (triggers.size() > 0xFFFF) {
        getClassErrorStream() << "[Qor_CsaShow::exportToByteArray_V3] There is more than 65536 "
                                 "time triggers!!"
                              << std::endl;
        return fail(Qor_Error_Qor_TooManyTimeTriggers);
    }
    put16(bytes, uint16_t(triggers.size()), Qor_LittleEndian);
    const uint64_t block = getTimeTriggerBlocSize(triggers, Qor_TimeTrigger::SceneOnTwoBytes);
    if (block > 0xFFFFFFFFu)
        return fail(Qor_Error_Qor_ShowSizeTooBig, "timeTriggerSize bigger than UINT32_MAX");
    put32Le(bytes, uint32_t(block));
    // The blackout offset is unknown until its record is written, so its place is remembered and
    // filled with 0. A 0 left there means no blackout scene, which is unambiguous because offset 0
    // is the header itself.
    const size_t blackoutField = bytes.size();
    put32Le(bytes, 0);
    if (getMsbMap().size() > 0xFFFF) {
        getClassErrorStream() << "[Qor_CsaShow::exportToByteArray_V3] There is more than 65536 "
                                 "fine channels!!"
                              << std::endl;
        return fail(Qor_Error_Qor_ShowSizeTooBig);
    }
    put16(bytes, uint16_t(getMsbMap().size()), Qor_LittleEndian);
    // Two zero bytes complete the 28-byte header that the loader requires before it reads any
    // field.
    put16(bytes, 0, Qor_LittleEndian);
    for (const auto& [port, scene] : ports) {
        put16(bytes, port, Qor_LittleEndian);
        put16(bytes, scene, Qor_LittleEndian);
    }
    for (const Qor_TimeTrigger* trigger : triggers)
        if (!trigger->exportToByteArray(bytes, Qor_TimeTrigger::SceneOnTwoBytes)) return false;
    padTo(bytes, 4);
    for (unsigned c = 0; c < getChannelsCount(); ++c) {
        const Qor_ChannelSetting::CsaV3ChannelField field = channelSetting(c).toCsaV3Data();
        bytes.push_back(field.bytes[0]);
        bytes.push_back(field.bytes[1]);
    }
    padTo(bytes, 4);
    for (const auto& [coarse, fine] : getMsbMap()) {
        put16(bytes, uint16_t(coarse), Qor_LittleEndian);
        put16(bytes, uint16_t(fine), Qor_LittleEndian);
    }
    padTo(bytes, 4);
    size_t table = bytes.size();
    bytes.resize(bytes.size() + 4 * tables.size(), 0);
    // One name per table entry, so a reader finds a name for every scene it loads.
    for (const auto& [index, scene] : tables) {
        const std::string name = cutSceneName(scene->getName());
        // The length fits one byte because cutSceneName stops at 255 bytes. An unnamed scene still
        // writes a length of 0, which keeps later names in step with their scenes.
        bytes.push_back(static_cast<unsigned char>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    bytes.push_back(0);
    if ((bytes.size() - base) % 2) bytes.push_back(0);
    for (const auto& [index, scene] : _scenes) {
        if (!scene) continue;
        // Layout 3 offsets are in bytes from the start of the image, unlike the word offsets of
        // layout 2.
        const uint32_t offset = uint32_t(bytes.size() - base);
        if (index == SceneIndex_Blackout) {
            put32LeAt(bytes, blackoutField, offset);
        } else {
            // Moves on one entry per scene other than the blackout scene, the same rule that sized
            // the table, so the entries are filled exactly.
            put32LeAt(bytes, table, offset);
            table += 4;
        }
        if (!scene->exportToByteArray(bytes, Qor_CSA_ShowVersion_3, Qor_LittleEndian)) return false;
        if ((bytes.size() - base) % 2) bytes.push_back(0);
    }
    return true;
}

// Chooses the layout from the image's first byte, not from the version the device needs. The
// specification supplies just the byte order for layout 2 and the scene numbering for layout 3.
bool Qor_CsaShow::loadFromByteArray(const std::vector<unsigned char>& bytes,
                                    const Qor_CsaSpecification& specification, uint32_t start) {
    // Refuses start equal to the size as well, so reading bytes[start] below stays in range, even
    // for an empty vector.
    if (start >= bytes.size()) {
        getClassErrorStream() << "[Qor_CsaShow::loadFromByteArray] parse error 1, index: " << start
                              << ", data.size:" << bytes.size() << std::endl;
        return fail(Qor_Error_Qor_ShowLoadFailed);
    }
    if (bytes[start] == 2) return loadFromByteArray_V2(bytes, specification.getEndianness(), start);
    if (bytes[start] == 3) {
        std::unique_ptr<Qor_SceneIndex> index(specification.createSceneIndex());
        if (!index) return fail(Qor_Error_Qor_InternalError);
        return loadFromByteArray_V3(bytes, *index, start);
    }
    getClassErrorStream() << "[Qor_CsaShow::loadFromByteArray] unknown show version" << std::endl;
    return fail(Qor_Error_Qor_ShowLoadFailed, "unknown Show version");
}

// Has to run after the scenes are loaded, since triggers find their scene by index. A trigger that
// finds one is handed over and its slot set to null; one that names an absent scene stays in the
// list and is deleted with it.
void Qor_CsaShow::pAttachTriggers(std::vector<Qor_TimeTrigger*>& triggers) {
    for (Qor_TimeTrigger*& trigger : triggers) {
        if (Qor_CsaScene* scene = getScene(trigger->getTriggeredScene())) {
            scene->addTimeTrigger(trigger);
            trigger = nullptr;
        }
    }
}

bool Qor_CsaShow::loadFromByteArray_V2(const std::vector<unsigned char>& bytes, Endianness order,
                                       uint32_t start) {
    if (!fits(bytes, start, 12))
        return loadFailed(*this,
                          "[Qor_CsaShow::loadFromByteArray_V2] parse error 1, index: ", start,
                          bytes.size());
    if (bytes[start] != 2) return fail(Qor_Error_Qor_BadShowVersion);
    // The stored byte counts channel pairs before the first channel: 0 gives channel 1 and 3 gives
    // channel 7.
    setFirstChannel(2u * bytes[start + 2] + 1u);
    setChannelsCount((bytes[start + 3] + 1ul) * 2ul);
    const uint16_t sceneCount = get16(bytes, start + 6, order);
    const unsigned portCount = bytes[start + 8];
    const unsigned triggerCount = bytes[start + 9];
    const uint16_t block = get16(bytes, start + 10, order);
    uint64_t position = uint64_t(start) + 12;
    if (!fits(bytes, position, 2ull * portCount))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V2] parse error 2, index: ", position,
                          bytes.size());
    std::vector<uint16_t> ports;
    for (unsigned i = 0; i < portCount; ++i, position += 2)
        ports.push_back(get16(bytes, position, order));
    // The block length marks where the channels start, whatever trigger failed to read.
    const uint64_t blockEnd = position + block;
    if (!fits(bytes, position, block))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V2] parse error 2, index: ", position,
                          bytes.size());
    TriggerList triggers;
    uint32_t cursor = uint32_t(position);
    // Stops at the block's end too, so a trigger count that is too high does not turn channel
    // bytes into triggers.
    for (unsigned i = 0; i < triggerCount && cursor < blockEnd; ++i) {
        Qor_TimeTrigger* trigger =
            Qor_TimeTrigger::createFromByteArray(bytes, cursor, Qor_TimeTrigger::SceneOnOneByte);
        if (!trigger) {
            getClassErrorStream() << "[Qor_CsaShow::loadFromByteArray_V2]Unable to load a "
                                     "TimeTrger"
                                  << std::endl;
            break;
        }
        triggers.triggers.push_back(trigger);
    }
    position = blockEnd;
    const uint64_t channels = getChannelsCount();
    if (!fits(bytes, position, channels))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V2] parse error 3, index: ", position,
                          bytes.size());
    for (unsigned c = 0; c < channels; ++c) {
        Qor_ChannelSetting setting;
        setting.fromOldBitField(bytes[position + c]);
        channelSetting(c) = setting;
    }
    position += channels;
    if (!fits(bytes, position, 2ull * sceneCount))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V2] parse error 3, index: ", position,
                          bytes.size());
    // The old scenes go only after the header, triggers, channels and offset table have been found
    // to fit. A failure before this point keeps them, though the channel settings may already be
    // replaced; a failure after it leaves the scenes loaded so far.
    for (auto& [index, scene] : _scenes) {
        scene->deleteAndCleanContents();
        delete scene;
    }
    _scenes.clear();
    for (unsigned l = 0; l < sceneCount; ++l) {
        // Turns the word offset back into bytes: a stored 300 with start 100 gives byte 700. The
        // arithmetic is 64-bit, so it cannot wrap before fits checks it.
        const uint64_t at = uint64_t(start) + 2ull * get16(bytes, position + 2ull * l, order);
        SceneGuard scene{new (std::nothrow) Qor_CsaScene(this)};
        if (!scene.scene) return fail(Qor_Error_System_OutOfMemory);
        if (!fits(bytes, at, 6))
            return loadFailed(*this, "[Qor_CsaScene::loadFromByteArray] parse error index:", at,
                              bytes.size());
        uint32_t cursor = uint32_t(at);
        if (!scene.scene->loadFromByteArray(bytes, Qor_CSA_ShowVersion_2, order, cursor))
            return false;
        // Layout 2 stores no scene indexes, so scenes are numbered from 1 by table position. A
        // show with scenes 4 and 9 comes back with scenes 1 and 2.
        _scenes[l + 1] = scene.release();
    }
    pAttachTriggers(triggers.triggers);
    // The position in the list is the port: entry 0 is port 1. A 0 means the port starts no scene,
    // and a port naming an absent scene is ignored.
    for (size_t i = 0; i < ports.size(); ++i)
        if (Qor_CsaScene* scene = ports[i] ? getScene(ports[i]) : nullptr)
            scene->setPortTrigger(uint16_t(i + 1));
    return true;
}

bool Qor_CsaShow::loadFromByteArray_V3(const std::vector<unsigned char>& bytes,
                                       const Qor_SceneIndex& sceneIndex, uint32_t start) {
    if (!fits(bytes, start, 28))
        return loadFailed(*this,
                          "[Qor_CsaShow::loadFromByteArray_V3] parse error 1, index: ", start,
                          bytes.size());
    if (bytes[start] != 3) return fail(Qor_Error_Qor_BadShowVersion);
    const uint64_t h = start;
    // Set before the channel section is read, because its length and the settings filled there
    // depend on this count.
    setChannelsCount(get16(bytes, h + 2, Qor_LittleEndian));
    const uint32_t showSize = get32Le(bytes, h + 4);
    _startScene = get16(bytes, h + 8, Qor_LittleEndian);
    const uint16_t sceneCount = get16(bytes, h + 10, Qor_LittleEndian);
    const uint16_t pairCount = get16(bytes, h + 12, Qor_LittleEndian);
    const uint16_t triggerCount = get16(bytes, h + 14, Qor_LittleEndian);
    const uint32_t blackoutOffset = get32Le(bytes, h + 20);
    const uint16_t fineCount = get16(bytes, h + 24, Qor_LittleEndian);
    // Padding counts from the image's first byte, as the writer pads.
    auto align4 = [start](uint64_t position) { return start + roundUp(position - start, 4); };
    uint64_t position = h + 28;
    if (!fits(bytes, position, 4ull * pairCount))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V3] parse error 2, index: ", position,
                          bytes.size());
    std::map<uint16_t, uint16_t> ports;
    for (unsigned i = 0; i < pairCount; ++i, position += 4)
        ports.emplace(get16(bytes, position, Qor_LittleEndian),
                      get16(bytes, position + 2, Qor_LittleEndian));
    TriggerList triggers;
    // Triggers are read one after another, each starting where the previous one ended, and the
    // channels are located from the last one. An unreadable trigger therefore ends the load,
    // whereas layout 2 can skip to the end of its block.
    for (unsigned i = 0; i < triggerCount; ++i) {
        if (position >= bytes.size())
            return loadFailed(*this, "[Qor_CsaScene::loadFromByteArray_V3] parse error 2, index: ",
                              position, bytes.size());
        uint32_t cursor = uint32_t(position);
        Qor_TimeTrigger* trigger =
            Qor_TimeTrigger::createFromByteArray(bytes, cursor, Qor_TimeTrigger::SceneOnTwoBytes);
        if (!trigger) {
            getClassErrorStream() << "[Qor_CsaShow::loadFromByteArray_V3]Unable to load a time "
                                     "trigger"
                                  << std::endl;
            return fail(Qor_Error_Qor_ShowLoadFailed);
        }
        triggers.triggers.push_back(trigger);
        position = cursor;
    }
    position = align4(position);
    const uint64_t channels = getChannelsCount();
    if (!fits(bytes, position, 2 * channels))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V3] parse error 3, index: ", position,
                          bytes.size());
    // Lives outside the loop so that one counter is passed along through all the channels, in
    // order.
    uint16_t fixtureCounter = 0;
    for (unsigned c = 0; c < channels; ++c, position += 2) {
        Qor_ChannelSetting::CsaV3ChannelField field;
        field.bytes[0] = bytes[position];
        field.bytes[1] = bytes[position + 1];
        Qor_ChannelSetting setting;
        setting.fromCsaV3Data(field, fixtureCounter);
        channelSetting(c) = setting;
    }
    position = align4(position);
    if (!fits(bytes, position, 4ull * fineCount))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V3] parse error 3, index: ", position,
                          bytes.size());
    // Clears the pairs of the previous content first; otherwise they would mix with the ones read
    // here.
    cleanHighPrecisionChannels();
    for (unsigned i = 0; i < fineCount; ++i, position += 4)
        addHighPrecisionChannel(get16(bytes, position, Qor_LittleEndian),
                                get16(bytes, position + 2, Qor_LittleEndian));
    position = align4(position);
    if (!fits(bytes, position, 4ull * sceneCount))
        return loadFailed(*this,
                          "[Qor_CsaScene::loadFromByteArray_V3] parse error 3, index: ", position,
                          bytes.size());
    for (auto& [index, scene] : _scenes) {
        scene->deleteAndCleanContents();
        delete scene;
    }
    _scenes.clear();
    // Fills the caller's guard, so when reading fails the caller's return deletes the partly read
    // scene. The caller calls release() only after success.
    auto loadScene = [&](uint64_t offset, SceneGuard& scene) {
        scene.scene = new (std::nothrow) Qor_CsaScene(this);
        if (!scene.scene) return fail(Qor_Error_System_OutOfMemory);
        const uint64_t at = uint64_t(start) + offset;
        if (!fits(bytes, at, 6))
            return loadFailed(*this, "[Qor_CsaScene::loadFromByteArray] parse error index:", at,
                              bytes.size());
        uint32_t cursor = uint32_t(at);
        return scene.scene->loadFromByteArray(bytes, Qor_CSA_ShowVersion_3, Qor_LittleEndian,
                                              cursor);
    };
    // Loaded before the numbered scenes, so the duplicate test below also catches an index that
    // falls on the blackout scene.
    if (blackoutOffset != 0) {
        SceneGuard scene{nullptr};
        if (!loadScene(blackoutOffset, scene)) return false;
        _scenes[SceneIndex_Blackout] = scene.release();
    }
    // Names must end inside both the data and the size given in the header. With start 0 and a
    // size of 500, a 10-byte name at 490 needs 490 + 1 + 10 = 501 and is refused.
    const uint64_t nameLimit = std::min<uint64_t>(bytes.size(), uint64_t(start) + showSize);
    uint64_t names = position + 4ull * sceneCount;
    for (unsigned l = 0; l < sceneCount; ++l) {
        SceneGuard scene{nullptr};
        if (!loadScene(get32Le(bytes, position + 4ull * l), scene)) return false;
        if (names >= nameLimit || names + 1 + bytes[names] > nameLimit)
            return loadFailed(*this,
                              "[Qor_CsaShow::loadFromByteArray_V3] name error, index: ", names,
                              bytes.size());
        const size_t length = bytes[names];
        Qor_WString name;
        name.fromUtf8String(
            std::string(bytes.begin() + long(names) + 1, bytes.begin() + long(names + 1 + length)));
        scene.scene->setName(name);
        names += 1 + length;
        // The image holds no indexes; the device's numbering turns table position l into one.
        // Loading with another numbering would put the same scenes at different indexes, and the
        // start scene, ports and triggers refer to scenes by index.
        const uint32_t index = sceneIndex.getIndexForCounter(l);
        // A numbering that repeats an index or names the blackout scene cannot hold the show.
        if (_scenes.count(index)) return fail(Qor_Error_Qor_ShowLoadFailed);
        _scenes[index] = scene.release();
    }
    // Triggers and ports come last, when the map is complete. Ports that name an index without a
    // scene are skipped without an error.
    pAttachTriggers(triggers.triggers);
    for (const auto& [port, index] : ports)
        if (Qor_CsaScene* scene = getScene(index)) scene->setPortTrigger(port);
    return true;
}
