/*
 * Turns an NSA zone into a binary block and into an XML element, and reads it back from the XML.
 * XmlNodeSpec supplies the element's names and value texts; toXmlNode and fromXmlNode share its
 * name tables, so both directions agree on spelling. The zone keeps no list of its scenes:
 * getAffectedScenes walks the owning show and picks those that point back at this zone, and
 * exportToByteArray writes their indexes. Channel states go out as the same bit field in both
 * forms, raw in the block and as Base64 text in the XML.
 */
#include "Qor_NsaZone.h"

#include "Runtime/Qor_String.h"
#include "StandAlone/Nsa/Qor_NsaNameField.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_ShowXml.h"

namespace {
const char* const kChildNames[] = {"name",   "sceneMergeMode", "userActionAllowed",
                                   "syncId", "startScene",     "affectedChannels"};
// Indexed by the SceneMergeMode value, so the order must follow that enum: value 1 gives "ltp".
// fromXmlNode compares against its own "htp" and "ltp" literals, so a renamed text has to change
// there too.
const char* const kMergeNames[] = {"onlyOneScene", "ltp", "htp"};
const char* const kBoolNames[] = {"false", "true"};
// Positions in kChildNames, which must stay in the same order: ChildStartScene is 4 and selects
// "startScene".
enum { ChildName, ChildMerge, ChildUserAction, ChildSyncId, ChildStartScene, ChildChannels };
}  // namespace

const char* Qor_NsaZone::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : index == 1 ? "syncEnabled" : nullptr;
}

// Property 0 is the one with a fixed text. "syncEnabled" depends on the zone, so it gives null
// here and gets its text from the overload that takes a value.
const char* Qor_NsaZone::XmlNodeSpec::getXmlPropValue(int index) const {
    return index == 0 ? "NsaZone" : nullptr;
}

const char* Qor_NsaZone::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    return index == 1 && (value == 0 || value == 1) ? kBoolNames[value] : nullptr;
}

const char* Qor_NsaZone::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < 6 ? kChildNames[index] : nullptr;
}

const char* Qor_NsaZone::XmlNodeSpec::getXmlChildNodeValue(int index, int value) const {
    if (index == ChildMerge && value >= 0 && value < 3) return kMergeNames[value];
    if (index == ChildUserAction && (value == 0 || value == 1)) return kBoolNames[value];
    return nullptr;
}

Qor_NsaZone::Qor_NsaZone(Qor_NsaShow* show, bool defaultState)
    : Qor_Object("Qor_NsaZone"), Qor_SaZone(show, defaultState), _nsaShow(show) {}

Qor_NsaZone::Qor_NsaZone(Qor_NsaShow* show, const std::vector<bool>& affectedChannels)
    : Qor_Object("Qor_NsaZone"), Qor_SaZone(show, affectedChannels), _nsaShow(show) {}

Qor_NsaZone::~Qor_NsaZone() = default;

const Qor_NsaZone::XmlNodeSpec& Qor_NsaZone::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

std::string Qor_NsaZone::getExportFileName(unsigned number) const {
    // The number is padded with zeros to seven digits: 12 gives "z0000012.nsa". Longer numbers are
    // not cut.
    return Qor_String_format("z%07i.nsa", int(number));
}

void Qor_NsaZone::setStartScene(const Qor_NsaScene* scene) {
    // A zone without a show has nowhere to look the scene up, so it takes the all-ones index,
    // which the mask below turns into 0xFFFF.
    const uint32_t index = _nsaShow ? _nsaShow->getIndexOfScene(scene) : 0xFFFFFFFFu;
    _startScene = static_cast<SceneIndex>(index & 0xFFFF);
}

// Found anew at each call by comparing zone pointers, in the order the show iterates its scenes.
// Empty slots are passed over, and a zone without a show gets an empty list. The entries point at
// the show's own scenes.
std::list<Qor_StandAloneTypeAndConstants::Qor_NsaSceneAndIndex> Qor_NsaZone::getAffectedScenes()
    const {
    std::list<Qor_NsaSceneAndIndex> scenes;
    if (!_nsaShow) return scenes;
    for (const auto& [number, scene] : *_nsaShow)
        if (scene && scene->getAffectedZone() == this) scenes.emplace_back(number, scene);
    return scenes;
}

bool Qor_NsaZone::loadFromByteArray(const std::vector<unsigned char>&, const Qor_NsaSpecification&,
                                    unsigned) {
    return false;
}

// Appends to the buffer without clearing it. The sizes and counts come before the variable parts
// they describe, so the order of the writes is the format itself. When a name is too long the
// result is false and the bytes appended up to that point stay in the buffer.
bool Qor_NsaZone::exportToByteArray(std::vector<unsigned char>& bytes) {
    using F = Qor_NsaNameField;
    const F name(getName());
    const std::list<Qor_NsaSceneAndIndex> scenes = getAffectedScenes();
    const std::string latin1 = name.latin1();
    const std::string utf8 = name.utf8();
    // The block has 16 bits for the id: 0x12345 is written as 0x2345, while toXmlNode writes the
    // whole number.
    F::put16(bytes, _synchronisationId & 0xFFFF);
    bytes.push_back(getParamBitField());
    bytes.push_back(static_cast<unsigned char>(_sceneMergeMode));
    F::put16(bytes, _startScene);
    F::put32(bytes, static_cast<uint32_t>(scenes.size()));
    bytes.push_back(static_cast<unsigned char>(latin1.size()));
    bytes.push_back(static_cast<unsigned char>(std::min<size_t>(_reservedWords.size(), 255)));
    if (name.fullUtf8().size() >= 65536) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "utf8 name is bigger than 65535");
        return false;
    }
    F::put16(bytes, static_cast<uint32_t>(utf8.size()));
    const std::vector<unsigned char> bits = getBitFieldAffectedChannel();
    bytes.insert(bytes.end(), bits.begin(), bits.end());
    for (const auto& entry : scenes) F::put32(bytes, static_cast<uint32_t>(entry.index));
    F::appendWithZero(bytes, latin1);
    for (uint16_t word : _reservedWords) F::put16(bytes, word);
    F::appendWithZero(bytes, utf8);
    const size_t full = name.fullLatin1().size();
    // The length written below counts the closing zero and must fit in 16 bits. A name of 65534
    // bytes gives 65535, the largest possible; one byte more would wrap to 0.
    if (full >= 65535) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    F::put16(bytes, static_cast<uint32_t>(full + 1));
    bytes.insert(bytes.end(), bits.begin(), bits.end());
    F::appendWithZero(bytes, name.fullLatin1());
    return true;
}

xmlNode* Qor_NsaZone::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_ShowXml::newNode(spec.getXmlNodeName());
    if (!node) return nullptr;
    Qor_ShowXml::setProp(node, spec.getXmlProp(0), spec.getXmlPropValue(0));
    Qor_ShowXml::setProp(node, spec.getXmlProp(1),
                         spec.getXmlPropValue(1, _synchronisationEnabled ? 1 : 0));
    // UTF-8 keeps names outside Latin-1; the reader decodes it.
    Qor_ShowXml::addChild(node, kChildNames[ChildName], getName().toUtf8String());
    // A mode outside the table gives null and is written as empty text, which fromXmlNode reads
    // back as OnlyOneScene.
    const char* merge = spec.getXmlChildNodeValue(ChildMerge, _sceneMergeMode);
    Qor_ShowXml::addChild(node, kChildNames[ChildMerge], merge ? merge : "");
    Qor_ShowXml::addBoolChild(node, kChildNames[ChildUserAction], _userActionAllowed);
    Qor_ShowXml::addNumberChild(node, kChildNames[ChildSyncId], _synchronisationId);
    Qor_ShowXml::addNumberChild(node, kChildNames[ChildStartScene], unsigned(_startScene));
    xmlNode* channels = Qor_ShowXml::addChild(node, kChildNames[ChildChannels],
                                              Qor_String_Base64Of(getBitFieldAffectedChannel()));
    // fromXmlNode passes over a channel element without this property, so leaving it out would
    // lose the channel states on reading.
    Qor_ShowXml::setProp(channels, "enc", "b64");
    return node;
}

// Changes the zone while it reads: a child element that is absent leaves its field as it was, and
// a failure on the channel encoding keeps the fields already taken. The element name and its type
// are checked first, before anything is changed.
bool Qor_NsaZone::fromXmlNode(const xmlNode* node) {
    const XmlNodeSpec& spec = getNodeSpec();
    std::string value;
    if (!Qor_ShowXml::nameIs(node, spec.getXmlNodeName()) ||
        !Qor_ShowXml::prop(node, spec.getXmlProp(0), value) || value != spec.getXmlPropValue(0)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    // Unlike the child elements, an absent property does not keep the old setting: it turns
    // synchronisation off.
    _synchronisationEnabled =
        Qor_ShowXml::prop(node, spec.getXmlProp(1), value) && Qor_ShowXml::isTrue(value);
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (Qor_ShowXml::nameIs(child, kChildNames[ChildName])) {
            Qor_WString name;
            name.fromUtf8String(text);
            setName(name);
        } else if (Qor_ShowXml::nameIs(child, kChildNames[ChildMerge])) {
            // Text other than "htp" or "ltp", empty text included, falls back to OnlyOneScene
            // instead of failing.
            _sceneMergeMode = text == "htp"   ? SceneMergeHtp
                              : text == "ltp" ? SceneMergeLtp
                                              : OnlyOneScene;
        } else if (Qor_ShowXml::nameIs(child, kChildNames[ChildUserAction])) {
            _userActionAllowed = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, kChildNames[ChildSyncId])) {
            _synchronisationId = static_cast<uint32_t>(Qor_ShowXml::toInt(text));
        } else if (Qor_ShowXml::nameIs(child, kChildNames[ChildStartScene])) {
            _startScene = static_cast<SceneIndex>(Qor_ShowXml::toInt(text) & 0xFFFF);
        } else if (Qor_ShowXml::nameIs(child, kChildNames[ChildChannels])) {
            std::string enc;
            if (!Qor_ShowXml::prop(child, "enc", enc)) continue;
            if (enc != "b64") {
                QOR_SET_ERROR(Qor_Error_InvalidArgument, "invalid enc property " + enc);
                return false;
            }
            const std::vector<unsigned char> bits = Qor_String_Base64_To(text);
            // The lowest bit of each byte is the first channel: bit 2 of byte 1 is channel 10.
            // Bits past the zone's channel count are dropped, since the last byte may be partly
            // filled, and channels the data does not reach keep their state.
            for (size_t k = 0; k < bits.size(); ++k)
                for (unsigned i = 0; i < 8; ++i)
                    if (k * 8 + i < getChannelsCount())
                        setAffectedChannel(k * 8 + i, (bits[k] >> i) & 1);
        }
    }
    return true;
}
