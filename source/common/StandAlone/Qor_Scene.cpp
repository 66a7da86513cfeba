/*
 * Implements the settings, default sampling and XML form that scenes share. Reading starts at
 * factory, which picks a class by the type attribute and lets the new scene's fromXmlNode fill it;
 * toXmlNode produces the same element. Both directions take element and attribute names from the
 * one spec object returned by getNodeSpec. The picture and the time triggers are raw pointers that
 * are freed by deleteAndCleanContents and not by the destructor.
 */
#include "Qor_Scene.h"

#include <libxml/tree.h>

#include <iterator>
#include <sstream>

#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_String.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_TimeTrigger.h"

namespace {
// Ordered as SceneType, whose values index this array both when writing and in factory.
const char* const kTypeNames[] = {"CsaScene", "SsaScene", "NsaScene"};
// Positions are the indexes toXmlNode and fromXmlNode pass to getXmlChildNodeName. Moving a name
// changes which element a call means, and the bound of 6 there must match the length.
const char* const kChildNames[] = {"jumpScene", "isValid", "name",
                                   "loopCount", "picture", "portTrigger"};
}  // namespace

const char* Qor_Scene::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : nullptr;
}

const char* Qor_Scene::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    return index == 0 && value >= 0 && value < 3 ? kTypeNames[value] : nullptr;
}

const char* Qor_Scene::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < 6 ? kChildNames[index] : nullptr;
}

Qor_Scene::Qor_Scene(const Qor_Show* show) : _show(show) {}

Qor_Scene::~Qor_Scene() = default;

// Must run before a scene that owns its picture and triggers is deleted, since the defaulted
// destructor leaves them allocated. Clearing the list keeps a second call from deleting the
// triggers again.
void Qor_Scene::deleteAndCleanContents() {
    for (Qor_TimeTrigger* trigger : _timeTriggers) delete trigger;
    _timeTriggers.clear();
    SafeDeleteAndNull(_picture);
}

// Fallback for a scene class that overrides neither sampling method: it logs an error and yields
// 0. Through the default getValuesAt this happens once per channel.
unsigned char Qor_Scene::getValueAt(unsigned long, unsigned long long) const {
    getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                          << Qor_Thread::callingThreadName()
                          << "][Qor_Scene::getValueAt] RTFM! one of the both function getValueAt "
                             "or getValuesAt must be always overridden"
                          << std::endl;
    return 0;
}

// Samples channel by channel through the virtual getValueAt. The buffer must hold one byte for
// each channel of the show; without a show nothing is written and 0 is returned.
unsigned long Qor_Scene::getValuesAt(unsigned char* values, unsigned long long time) const {
    const unsigned long count = static_cast<unsigned long>(_channelsCount());
    for (unsigned long i = 0; i < count; ++i) values[i] = getValueAt(i, time);
    return count;
}

// Default for scenes without a cache of their own: the cache pointer is left as it was and the
// plain sampling is used.
unsigned long Qor_Scene::getValuesAt(unsigned char* values, unsigned long long time,
                                     Qor_SamplingCache*&) const {
    return getValuesAt(values, time);
}

Qor_Scene& Qor_Scene::setLoopCount(unsigned count) {
    _loopCount = count;
    return *this;
}
Qor_Scene& Qor_Scene::setUseNextScene(bool value) {
    _useNextScene = value;
    return *this;
}
Qor_Scene& Qor_Scene::setNextSceneIndex(uint16_t index) {
    _nextSceneIndex = index;
    return *this;
}
Qor_Scene& Qor_Scene::setJumpedScene(bool value) {
    _jumpedScene = value;
    return *this;
}
Qor_Scene& Qor_Scene::setPortTrigger(uint16_t port) {
    _portTrigger = port;
    return *this;
}

void Qor_Scene::setName(const std::string& name) {
    Qor_WString wide;
    wide.fromString(name);
    // Goes through the virtual overload, so a derived class that overrides setName sees this call
    // too.
    setName(wide);
}

void Qor_Scene::addTimeTrigger(Qor_TimeTrigger* trigger) {
    if (trigger) _timeTriggers.push_back(trigger);
}

// Swaps the stored pointer without deleting the trigger it replaces. A null trigger or a position
// past the end changes nothing.
void Qor_Scene::setTimeTrigger(unsigned position, Qor_TimeTrigger* trigger) {
    if (trigger && position < _timeTriggers.size()) _timeTriggers[position] = trigger;
}

// Drops the pointer but does not delete the trigger. Later triggers move down one position, so
// positions held by a caller are stale afterwards.
void Qor_Scene::removeTimeTrigger(unsigned position) {
    if (position < _timeTriggers.size())
        _timeTriggers.erase(_timeTriggers.begin() + static_cast<long>(position));
}

uint64_t Qor_Scene::_channelsCount() const { return _show ? _show->getChannelsCount() : 0; }

// Copies pointers, not the objects behind them: both scenes then refer to the same picture and
// triggers, and just one of them may delete these. The show pointer is left alone.
void Qor_Scene::copySettingsFrom(const Qor_Scene& other) {
    _loopCount = other._loopCount;
    _nextSceneIndex = other._nextSceneIndex;
    _useNextScene = other._useNextScene;
    _jumpedScene = other._jumpedScene;
    _portTrigger = other._portTrigger;
    _name = other._name;
    _picture = other._picture;
    _timeTriggers = other._timeTriggers;
}

const Qor_Scene::XmlNodeSpec& Qor_Scene::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

// Reads through the virtual getters, so values that a derived class overrides are the ones
// written.
xmlNode* Qor_Scene::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_ShowXml::newNode(spec.getXmlNodeName());
    if (!node) return nullptr;
    const char* type = spec.getXmlPropValue(0, getType());
    Qor_ShowXml::setProp(node, spec.getXmlProp(0), type ? type : "");
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(0), isJumpedScene());
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(1), isValid());
    // UTF-8 keeps names outside ASCII.
    Qor_ShowXml::addChild(node, spec.getXmlChildNodeName(2), getName().toUtf8String());
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(3), getLoopCount());
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(5), getPortTrigger());
    std::string picture;
    if (std::istream* stream = getPicture()) {
        // An earlier read to the end leaves the stream in a failed state in which seekg does
        // nothing, so the state is cleared first. The same pair after the read leaves the picture
        // ready for its next reader.
        stream->clear();
        stream->seekg(0);
        picture.assign(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
        stream->clear();
        stream->seekg(0);
    }
    // Without a picture the element is still written, but empty, which fromXmlNode skips.
    Qor_ShowXml::addChild(
        node, spec.getXmlChildNodeName(4),
        picture.empty()
            ? std::string()
            : Qor_String_Base64UrlOf(reinterpret_cast<const unsigned char*>(picture.data()),
                                     picture.size()));
    return node;
}

// Accepts the children in any order and ignores those it does not know. isValid is written but not
// taken from the XML, as it is computed by the scene class. On a failure the fields read so far
// stay changed, which is why factory discards the scene.
bool Qor_Scene::fromXmlNode(const xmlNode* node) {
    const XmlNodeSpec& spec = getNodeSpec();
    if (!Qor_ShowXml::nameIs(node, spec.getXmlNodeName())) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(0))) {
            _jumpedScene = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(2))) {
            Qor_WString name;
            name.fromUtf8String(text);
            setName(name);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(3))) {
            // The loop count is 32 bits wide: no cut to 8 bits.
            const int64_t count = Qor_ShowXml::toInt(text);
            // Clamps instead of wrapping: -1 becomes 0, 300 stays 300 and 5000000000 becomes
            // 4294967295.
            _loopCount = count < 0 ? 0 : count > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(count);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(5))) {
            _portTrigger = static_cast<uint16_t>(Qor_ShowXml::toInt(text));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(4))) {
            if (text.empty()) continue;
            // Four characters carry three bytes, so the size is estimated before anything is
            // decoded. A text of 22369620 characters gives 16777215 and passes; 22369624 gives
            // 16777218, above the limit of 16777216.
            if (text.size() / 4 * 3 > MaxXmlPictureSize) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "picture too large");
                return false;
            }
            const std::vector<unsigned char> bytes = Qor_String_Base64Url_To(text);
            // The scene owns its current picture, so that one is freed before the pointer is
            // overwritten.
            delete _picture;
            _picture = new std::istringstream(std::string(bytes.begin(), bytes.end()));
        }
    }
    return true;
}

// The caller owns the returned scene. It is built for the given show but not added to it here.
Qor_Scene* Qor_Scene::factory(const xmlNode* node, Qor_Show* show) {
    const XmlNodeSpec& spec = getNodeSpec();
    if (!Qor_ShowXml::nameIs(node, spec.getXmlNodeName())) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return nullptr;
    }
    std::string type;
    if (!Qor_ShowXml::prop(node, spec.getXmlProp(0), type)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Scene must contain a type");
        return nullptr;
    }
    Qor_Scene* scene = nullptr;
    if (type == kTypeNames[SceneType_Csa]) {
        scene = new (std::nothrow) Qor_CsaScene(show);
    } else if (type == kTypeNames[SceneType_Ssa]) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return nullptr;
    } else if (type == kTypeNames[SceneType_Nsa]) {
        // The static_cast below relies on this test; type 2 is the NSA entry among the show type
        // names.
        if (!show || show->getType() != 2) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument,
                          "Invalid parent show type. NSA show required here");
            return nullptr;
        }
        scene = new (std::nothrow) Qor_NsaScene(static_cast<Qor_NsaShow*>(show), nullptr);
    } else {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Invalid scene type \"" + type + "\"");
        return nullptr;
    }
    if (!scene) return nullptr;
    if (!scene->fromXmlNode(node)) {
        // A half-read scene is not handed out; the reading's error stays the last error.
        scene->deleteAndCleanContents();
        delete scene;
        return nullptr;
    }
    return scene;
}
