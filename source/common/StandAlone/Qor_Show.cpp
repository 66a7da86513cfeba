/*
 * Holds what the show generations share: channel settings, pairs of coarse and fine channels,
 * custom files, extra colour ids and the XML form. createFromXmlFile parses a file and hands its
 * root to createFromXml, which picks a class by the type attribute and lets the new show's
 * fromXmlNode fill it. Scenes are reached through getMaxSceneIndex, getNextSceneNumber and
 * getBaseScene, on which the trigger lists are built. The settings vector keeps one entry per
 * channel, and the two pair maps mirror each other, so a change to one must be made to the other.
 */
#include "Qor_Show.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <istream>
#include <memory>

#include "ObjectModel/Qor_XmlFileReader.h"
#include "Runtime/Qor_ByteHelpers.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_DeviceFileName.h"
#include "StandAlone/Qor_Scene.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_StandAloneIdentity.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

namespace {
// The position of a name is the index toXmlNode and fromXmlNode pass to getXmlChildNodeName, so
// moving one changes which element a call means. getXmlChildNodeValue relies on syncMode being at
// 8, and the bound of 12 must follow the length of the array.
const char* const kChildNames[] = {"authorizedReIndex_xmlSource",
                                   "qorVersion",
                                   "timestamp",
                                   "name",
                                   "software",
                                   "channelCount",
                                   "startScene",
                                   "scenes",
                                   "syncMode",
                                   "syncGroupId",
                                   "channelsSettings",
                                   "firstChannel"};
// Indexed by getType(), and repeated as literals in createFromXml; a new name has to go into both
// places.
const char* const kTypeNames[] = {"CsaShow", "SsaShow", "NsaShow"};
const char* const kSyncNames[] = {"NoSync", "SyncMaster", "SyncSlave"};
}  // namespace

const char* Qor_Show::XmlNodeSpec::getXmlProp(int index) const {
    if (index == 0) return "type";
    if (index == 1) return "xmlVersion";
    return nullptr;
}

const char* Qor_Show::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    if (index == 0 && value >= 0 && value < 3) return kTypeNames[value];
    return nullptr;
}

const char* Qor_Show::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < 12 ? kChildNames[index] : nullptr;
}

// Of the child elements just syncMode has named values. A mode outside 0 to 2 is written as NoSync
// rather than giving null.
const char* Qor_Show::XmlNodeSpec::getXmlChildNodeValue(int index, int value) const {
    if (index != 8) return nullptr;
    return value >= 0 && value < 3 ? kSyncNames[value] : kSyncNames[0];
}

Qor_Show::Qor_Show(uint32_t channelsCount, uint32_t firstChannel)
    : _firstChannel(firstChannel),
      _channelsCount(channelsCount),
      _channelSettings(channelsCount),
      _name(L"default"),
      _currentUuid(Qor_System::generateUuidRfc4122()) {}

// The copy is a show of its own and gets a fresh current UUID, while the UUID that came with the
// XML is carried over.
Qor_Show::Qor_Show(const Qor_Show& other)
    : Qor_Object(other),
      Qor_ApiObject(other),
      Qor_XmlTools(other),
      Qor_StandAloneTypeAndConstants(other),
      _firstChannel(other._firstChannel),
      _channelsCount(other._channelsCount),
      _channelSettings(other._channelSettings),
      _syncMode(other._syncMode),
      _syncGroupId(other._syncGroupId),
      _authorizedReIndex(other._authorizedReIndex),
      _customFiles(other._customFiles),
      _xmlVersion(other._xmlVersion),
      _currentUuid(Qor_System::generateUuidRfc4122()),
      _xmlUuid(other._xmlUuid) {}

Qor_Show::~Qor_Show() = default;

// Settings of the channels that remain are kept, and new channels get default ones.
void Qor_Show::setChannelsCount(unsigned long count) {
    _channelsCount = count;
    _channelSettings.resize(count);
    // A pair naming a channel the show no longer has would be read and written past its end.
    auto dropBeyond = [count](std::map<uint32_t, uint32_t>& pairs) {
        std::erase_if(pairs, [count](const auto& pair) {
            return pair.first >= count || pair.second >= count;
        });
    };
    // The test looks at both halves, so it removes the same pairs from either map: with 512
    // channels, the pair 3 and 600 goes from both.
    dropBeyond(_msbMap);
    dropBeyond(_lsbMap);
}

// Resets the settings to their defaults but keeps their number, so the vector still matches the
// channel count.
void Qor_Show::deleteAndCleanContents() {
    for (auto& setting : _channelSettings) setting = Qor_ChannelSetting();
    cleanHighPrecisionChannels();
}

// The list holds the scenes' own trigger objects, not copies, ordered by scene number. Callers
// must not use them after the scene has deleted them.
std::list<Qor_TimeTrigger*> Qor_Show::getTimeTriggerList() const {
    std::list<Qor_TimeTrigger*> triggers;
    const uint64_t last = getMaxSceneIndex();
    for (uint64_t s = getNextSceneNumber(0); s <= last; s = getNextSceneNumber(s + 1)) {
        Qor_Scene* scene = getBaseScene(static_cast<unsigned long>(s));
        if (!scene) continue;
        for (unsigned i = 0; i < scene->getTimeTriggerCount(); ++i) {
            Qor_TimeTrigger* trigger = scene->getTimeTrigger(i);
            if (!trigger) continue;
            // A trigger is told its scene number here, although the method is const, so a list
            // taken before scenes were renumbered leaves old numbers in the triggers until this
            // runs again.
            trigger->setTriggeredScene(static_cast<uint32_t>(s));
            triggers.push_back(trigger);
        }
    }
    return triggers;
}

// Keeps each scene that names a port, so one port may start several scenes; port 0 means that the
// scene has none.
std::multimap<uint16_t, uint16_t> Qor_Show::getPortTriggerListV3() const {
    std::multimap<uint16_t, uint16_t> ports;
    const uint64_t last = getMaxSceneIndex();
    for (uint64_t s = getNextSceneNumber(0); s <= last; s = getNextSceneNumber(s + 1)) {
        Qor_Scene* scene = getBaseScene(static_cast<unsigned long>(s));
        if (scene && scene->getPortTrigger() != 0)
            ports.emplace(scene->getPortTrigger(), static_cast<uint16_t>(s));
    }
    return ports;
}

// Gives a table in which entry port - 1 is the scene number. A single scene 4 on port 3 yields 0,
// 0, 4. If two scenes name the same port the later one wins, and ports above 256 are left out.
std::vector<uint16_t> Qor_Show::getPortTriggerList() const {
    std::vector<uint16_t> ports;
    const uint64_t last = getMaxSceneIndex();
    for (uint64_t s = getNextSceneNumber(0); s <= last; s = getNextSceneNumber(s + 1)) {
        Qor_Scene* scene = getBaseScene(static_cast<unsigned long>(s));
        if (scene) {
            const uint16_t port = scene->getPortTrigger();
            if (port >= 1 && port <= 256) {
                // Grows to the highest port met so far; the test keeps a lower port that comes
                // later from cutting the table.
                if (ports.size() < port) ports.resize(port, 0);
                ports[port - 1] = static_cast<uint16_t>(s);
            }
        }
    }
    return ports;
}

bool Qor_Show::containsEmptyScenes(Qor_SceneIndex*) const { return false; }

Qor_Show& Qor_Show::setFirstChannel(unsigned channel) {
    _firstChannel = channel;
    return *this;
}

Qor_Show& Qor_Show::setChannelVector(const std::vector<Qor_ChannelSetting>& settings) {
    _channelSettings = settings;
    // Settings always number the channels.
    _channelSettings.resize(_channelsCount);
    return *this;
}

Qor_Show& Qor_Show::setName(const Qor_WString& name) {
    _name = name;
    return *this;
}

Qor_Show& Qor_Show::setName(const std::string& name) {
    _name.fromString(name);
    return *this;
}

Qor_Show& Qor_Show::setAuthorizedReIndex_xmlSource(bool value) {
    _authorizedReIndex = value;
    return *this;
}

Qor_Show& Qor_Show::setSyncMode(SyncMode mode, unsigned groupId) {
    _syncMode = mode;
    _syncGroupId = groupId;
    return *this;
}

Qor_Show& Qor_Show::setXmlVersion(unsigned version) {
    _xmlVersion = version;
    return *this;
}

Qor_Show& Qor_Show::setXmlUuid(const Qor_System::UuidRfc4122& uuid) {
    _xmlUuid = uuid;
    return *this;
}

// A name that is already present has its entry replaced, so a file name occurs once.
Qor_Show& Qor_Show::addCustomFile(const std::string& name, std::istream* stream, uint64_t size) {
    _customFiles[name] = IStreamByteArray(stream, size);
    return *this;
}

Qor_Show& Qor_Show::addCustomFile(const std::string& name,
                                  const std::vector<unsigned char>* bytes) {
    _customFiles[name] = IStreamByteArray(bytes);
    return *this;
}

bool Qor_Show::pWriteCustomFile(Qor_Writer& writer, const std::string& name,
                                const IStreamByteArray& file) {
    // An entry with neither stream nor bytes counts as written, and the writer is not called.
    if (!file.stream) return !file.bytes || writer.writeFile(name, *file.bytes);
    std::istream& stream = *file.stream;
    // The place is noted before writing so that the same show can be written again from the same
    // stream.
    const std::streampos start = stream.tellg();
    const bool written = writer.writeFile(name, stream, file.size);
    // A stream that cannot tell its place is read once, as it comes.
    if (start != std::streampos(-1)) {
        // Reading to the end sets failure bits under which seekg does nothing, so they are cleared
        // first.
        stream.clear();
        stream.seekg(start);
    }
    return written;
}

bool Qor_Show::checkCustomFileNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : _customFiles) names.push_back(name);
    return Qor_DeviceFileName::checkAll(names);
}

// A channel is in one pair at most: a pair left behind would fade a channel as the fine half
// of a coarse one that moved on, and be written to the device as a second pair.
void Qor_Show::addHighPrecisionChannel(uint32_t msb, uint32_t lsb) {
    // A channel outside the show, or one paired with itself, is ignored without an error.
    if (msb >= _channelsCount || lsb >= _channelsCount || msb == lsb) return;
    // Each of the two channels may already be the coarse or the fine half of another pair, so both
    // roles are looked up. With pairs 1-2 and 3-4 present, adding 2-3 removes both: 2 is the fine
    // half of 1, and 3 is the coarse half of 4.
    for (uint32_t channel : {msb, lsb}) {
        pErasePairOfCoarse(channel);
        if (auto fine = _lsbMap.find(channel); fine != _lsbMap.end())
            pErasePairOfCoarse(fine->second);
    }
    _msbMap[msb] = lsb;
    _lsbMap[lsb] = msb;
}

// The coarse channel alone identifies the pair; the second argument is not looked at.
void Qor_Show::removeHighPrecisionChannel(uint32_t msb, uint32_t) { pErasePairOfCoarse(msb); }

void Qor_Show::pErasePairOfCoarse(uint32_t msb) {
    auto pair = _msbMap.find(msb);
    if (pair == _msbMap.end()) return;
    // The mirror entry goes first, because its key is read through the iterator that the next line
    // invalidates.
    _lsbMap.erase(pair->second);
    _msbMap.erase(pair);
}

void Qor_Show::cleanHighPrecisionChannels() {
    _msbMap.clear();
    _lsbMap.clear();
}

// Past the count there is no pair to read: (0, 0), a pair no show holds, and error 23.
Qor_HighPrecisionChannel Qor_Show::getHighPrecisionChannel(size_t i) const {
    if (i >= _msbMap.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return Qor_HighPrecisionChannel(0, 0);
    }
    auto it = _msbMap.begin();
    // Pairs are counted in ascending order of the coarse channel. Map iterators move one step at a
    // time, so reading all pairs by index takes quadratic time.
    std::advance(it, static_cast<long>(i));
    return Qor_HighPrecisionChannel(it->first, it->second);
}

bool Qor_Show::isSpecialIndex(SceneIndex index) { return isSpecialIndex(unsigned(index)); }

uint32_t Qor_Show::getTimeTriggerBlocSize(const std::list<Qor_TimeTrigger*>& triggers,
                                          Qor_TimeTrigger::Format format) {
    uint32_t size = 0;
    for (const Qor_TimeTrigger* trigger : triggers)
        if (trigger) size += trigger->getMemorySize(format);
    return size;
}

// Gives channels of type WHITE_EXTRA_COLOR an id for each distinct pair of minimum and maximum
// colour, counted from 0 in channel order. Both modes clear the tables and number afresh, and as
// they scan in the same order they arrive at the same ids. One mode also sets the fine flags, the
// other builds the ids of the red to blue types.
bool Qor_Show::pNumberExtraColors(bool setFineFlags) {
    _extraColorIds.clear();
    _colorRecords.clear();
    uint32_t nextId = 0;
    for (size_t c = 0; c < _channelSettings.size(); ++c) {
        Qor_ChannelSetting& setting = _channelSettings[c];
        if (setFineFlags) setting.setFineFlag(isHighPrecisionChannel(static_cast<uint32_t>(c)));
        const fyxChannelType type = setting.getChannelType();
        if (!setFineFlags && type >= fyxChannelType_RED && type <= fyxChannelType_BLUE) {
            setting.buildExtraChannelId();
            continue;
        }
        if (type != fyxChannelType_WHITE_EXTRA_COLOR) continue;
        // The two colours together form the key. Channels with colours A-B, C-D and A-B get ids 0,
        // 1 and 0, and two records are stored, the first one with the name of the first channel.
        const uint64_t key = Qor_uint64(setting.getColorMin(), setting.getColorMax());
        auto known = _extraColorIds.find(key);
        if (known != _extraColorIds.end()) {
            setting.setExtraChannelID(known->second);
            continue;
        }
        _colorRecords.push_back({setting.getColorMin(), setting.getColorMax(), setting.getName()});
        const uint16_t id = static_cast<uint16_t>(nextId);
        _extraColorIds[key] = id;
        setting.setExtraChannelID(id);
        // Ids 0 to 0xFFFE can be used, so the 65536th distinct colour pair ends the numbering with
        // an error. Settings after that channel are not visited.
        if (id == 0xFFFF) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
            return false;
        }
        ++nextId;
    }
    return true;
}

bool Qor_Show::buildExtraChannelsInformations_ExtraChannelId() { return pNumberExtraColors(false); }

bool Qor_Show::buildExtraChannelsInformations_FineFlag() { return pNumberExtraColors(true); }

// Stops after a failed first pass, so the fine flags are not updated in that case.
bool Qor_Show::buildExtraChannelsInformations() {
    if (!buildExtraChannelsInformations_ExtraChannelId()) return false;
    return buildExtraChannelsInformations_FineFlag();
}

// Numbers the colours first, so the ids are current. The map points into the settings vector: the
// pointers hold until the vector is resized or replaced, as setChannelsCount and setChannelVector
// may do.
std::multimap<uint16_t, Qor_ChannelSetting*> Qor_Show::getExtraColorMap() {
    buildExtraChannelsInformations_ExtraChannelId();
    std::multimap<uint16_t, Qor_ChannelSetting*> map;
    for (auto& setting : _channelSettings)
        if (setting.getChannelType() == fyxChannelType_WHITE_EXTRA_COLOR)
            map.emplace(setting.getExtraChannelID(), &setting);
    return map;
}

const Qor_Show::XmlNodeSpec& Qor_Show::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

// Writes the channel count before the settings, an order fromXmlNode depends on.
xmlNode* Qor_Show::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_ShowXml::newNode(spec.getXmlNodeName());
    if (!node) return nullptr;
    const char* type = spec.getXmlPropValue(0, getType());
    Qor_ShowXml::setProp(node, spec.getXmlProp(0), type ? type : "");
    Qor_ShowXml::setProp(node, spec.getXmlProp(1), std::to_string(_xmlVersion));
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(0), _authorizedReIndex);
    Qor_ShowXml::addChild(node, spec.getXmlChildNodeName(1),
                          Qor_StandAloneIdentity::getVersionName());
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(2),
                                Qor_System::getMachineUtcUnixTime());
    Qor_ShowXml::addChild(node, spec.getXmlChildNodeName(3), _name.toUtf8String());
    Qor_ShowXml::addChild(node, spec.getXmlChildNodeName(4),
                          Qor_StandAloneIdentity::getSoftwareName());
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(5), _channelsCount);
    Qor_ShowXml::addChild(node, spec.getXmlChildNodeName(8),
                          spec.getXmlChildNodeValue(8, _syncMode));
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(9), _syncGroupId);
    xmlNode* settings = Qor_ShowXml::addEmptyChild(node, spec.getXmlChildNodeName(10));
    for (const auto& setting : _channelSettings)
        Qor_ShowXml::appendChild(settings, setting.toXmlNode());
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(11), _firstChannel);
    return node;
}

// The element must name the same type as this object; a show is not converted into another
// generation. Unknown children are ignored. On a failure the fields read so far stay changed, so
// the show should not be used further.
bool Qor_Show::fromXmlNode(const xmlNode* node) {
    const XmlNodeSpec& spec = getNodeSpec();
    std::string type;
    const char* expected = spec.getXmlPropValue(0, getType());
    if (!Qor_ShowXml::nameIs(node, spec.getXmlNodeName()) ||
        !Qor_ShowXml::prop(node, spec.getXmlProp(0), type) || !expected || type != expected) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    // Mode and group are collected first, because they come in separate elements and setSyncMode
    // takes both. When they are absent the show ends with NoSync and group 0, whatever it held
    // before.
    SyncMode mode = NoSync;
    uint32_t group = 0;
    bool ok = true;
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(0))) {
            _authorizedReIndex = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(3))) {
            _name.fromUtf8String(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(5))) {
            const int64_t count = Qor_ShowXml::toInt(text);
            // Checked before setChannelsCount, which would otherwise allocate settings for
            // whatever number the text holds.
            if (count < 0 || uint64_t(count) > MaxXmlChannelsCount) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                              "channelCount out of bounds: " + text);
                return false;
            }
            // Sizes the settings vector. If the settings came earlier in the XML, they would be
            // cut to the count in force at that moment.
            setChannelsCount(static_cast<unsigned long>(count));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(8))) {
            mode = text == "SyncSlave" ? SyncSlave : text == "SyncMaster" ? SyncMaster : NoSync;
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(9))) {
            group = static_cast<uint32_t>(Qor_ShowXml::toInt(text));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(10))) {
            size_t channel = 0;
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::nameIs(item, "channel")) continue;
                // Settings beyond the channel count have no channel to go to.
                if (channel >= _channelSettings.size()) break;
                Qor_ChannelSetting setting;
                // A setting that fails to read makes the final result false but still takes its
                // slot, so the ones after it stay on their own channels.
                if (!setting.fromXmlNode(item)) ok = false;
                _channelSettings[channel++] = setting;
            }
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(11))) {
            _firstChannel = static_cast<uint32_t>(Qor_ShowXml::toInt(text));
        }
    }
    setSyncMode(mode, group);
    return ok;
}

// The caller owns the returned show. The type has to be known before an object can be made, so the
// attribute is read here and compared once more by the base fromXmlNode.
Qor_Show* Qor_Show::createFromXml(const xmlNode* node) {
    std::string type;
    if (!Qor_ShowXml::prop(node, getNodeSpec().getXmlProp(0), type)) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "Show must contain a type");
        return nullptr;
    }
    std::unique_ptr<Qor_Show> show;
    if (type == "NsaShow") {
        // The 512 channels are a starting size; a channelCount element read by the base
        // fromXmlNode replaces it.
        show.reset(new Qor_NsaShow(512));
    } else if (type == "CsaShow") {
        show.reset(new Qor_CsaShow(512, 1));
    } else if (type == "SsaShow") {
        // Its XML reading is not supported: the show is made and refused with error 19.
        show.reset(new Qor_SsaShow(25, 512, 1));
    } else {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "Unknown show type " + type);
        return nullptr;
    }
    if (!show->fromXmlNode(node)) {
        // The error of the reading stays the last error; a half-read show is not handed out.
        show->deleteAndCleanContents();
        return nullptr;
    }
    return show.release();
}

// Null means failure, either from the file reader, from a document without a root, or from
// createFromXml. The size limit is handed to the reader.
Qor_Show* Qor_Show::createFromXmlFile(const std::string& path) {
    xmlDoc* doc = Qor_XmlFileReader::read(path, MaxXmlFileBytes, "Show file");
    if (!doc) return nullptr;
    Qor_Show* show = nullptr;
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!root)
        QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat, "");
    else
        show = createFromXml(root);
    // Freed on success and failure alike. The base reading copies its texts and numbers out of the
    // nodes; a reading that kept node pointers would be left with freed memory here.
    xmlFreeDoc(doc);
    return show;
}
