/*
 * Holds the settings of an NSA scene, answers questions about its timing and channels, and moves
 * it to and from XML. The fade-in follows the fade of step 0 until setFadeIn fixes a duration;
 * setFadeTransition goes through setFadeIn too, so it also ends the following. The first step's
 * fade and the affected channels are worked out from the steps at each call. toXmlNode and
 * fromXmlNode share the names given by getNodeSpec, and fromXmlNode applies the children in
 * document order, so a later child can override what an earlier one set.
 */
#include "Qor_NsaScene.h"

#include <libxml/tree.h>

#include <sstream>

#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_TimeTrigger.h"

namespace {
// ChildFadeTransition and ChildSteps have no case in getXmlChildNodeName, which passes them on to
// the base class: their numbers must stay the ones the base class uses.
enum {
    PropAffectedZone = 2,
    ChildFadeTransition = 6,
    ChildSteps = 8,
    ChildVirtualStartTime = 10,
    ChildFadeIn = 11,
    ChildDaliSteps = 12,
    ChildStopAtEnd = 13,
    ChildResetModifiers = 14,
};
}  // namespace

const char* Qor_NsaScene::XmlNodeSpec::getXmlProp(int index) const {
    return index == PropAffectedZone ? "affectedZone"
                                     : Qor_CsaScene::XmlNodeSpec::getXmlProp(index);
}

const char* Qor_NsaScene::XmlNodeSpec::getXmlChildNodeName(int index) const {
    switch (index) {
        case ChildVirtualStartTime:
            return "virtualStartTime";
        case ChildFadeIn:
            return "fadeIn";
        case ChildDaliSteps:
            return "daliSteps";
        case ChildStopAtEnd:
            return "stopAtEnd";
        case ChildResetModifiers:
            return "resetModifiersOnStartup";
        default:
            return Qor_CsaScene::XmlNodeSpec::getXmlChildNodeName(index);
    }
}

const Qor_NsaScene::XmlNodeSpec& Qor_NsaScene::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

Qor_NsaScene::Qor_NsaScene(const Qor_NsaShow* show, Qor_NsaZone* zone)
    : Qor_Object("Qor_NsaScene"), Qor_CsaScene(show), _nsaShow(show) {
    if (zone) setAffectedZone(zone);
}

// Likewise its steps, when a step goes.
Qor_NsaScene::~Qor_NsaScene() { pAnnounceDestruction(); }

// The index is looked up only when there is a show; without one the former index stays. An index
// of 0xFFFFFFFF becomes -1 through the cast, the same value a scene without zone starts with.
void Qor_NsaScene::setAffectedZone(Qor_NsaZone* zone) {
    if (_nsaShow) _zoneIndex = static_cast<int32_t>(_nsaShow->getIndexOfZone(zone));
    _zone = zone;
}

Qor_NsaScene& Qor_NsaScene::setVirtualStartTime(const Qor_CodedHour& hour) {
    _virtualStartTime = hour;
    return *this;
}
Qor_NsaScene& Qor_NsaScene::enableVirtualStartTime(bool value) {
    _virtualStartTimeEnabled = value;
    return *this;
}
Qor_NsaScene& Qor_NsaScene::setStopAtEnd(bool value) {
    _stopAtEnd = value;
    return *this;
}
Qor_NsaScene& Qor_NsaScene::setModifiersResetOnStart(bool value) {
    _modifiersResetOnStart = value;
    return *this;
}
Qor_NsaScene& Qor_NsaScene::setFadeInSameAsFirstFadeStep() {
    _fadeInSameAsFirstFadeStep = true;
    return *this;
}

Qor_NsaScene& Qor_NsaScene::setFadeIn(unsigned ms) {
    // The base version is named explicitly: the override in this class calls setFadeIn, so a plain
    // call would recurse without end.
    Qor_CsaScene::setFadeTransition(ms != 0);
    _fadeIn = ms;
    _fadeInSameAsFirstFadeStep = false;
    return *this;
}

// While the scene follows its first step, the answer changes with that step's fade; a scene
// without steps falls back to the stored value.
uint32_t Qor_NsaScene::getFadeIn() const {
    if (_fadeInSameAsFirstFadeStep && getStepsCount() > 0) return getFirstStepFadeTime();
    return _fadeIn;
}

// Switching the fade on takes the first step's fade, or 1000 ms when that is 0 or there is no step
// yet. Either way the duration is then fixed and no longer follows step 0.
void Qor_NsaScene::setFadeTransition(bool value) {
    if (!value) {
        setFadeIn(0);
        return;
    }
    const uint32_t first = getFirstStepFadeTime();
    setFadeIn(first ? first : 1000);
}

uint32_t Qor_NsaScene::getFirstStepFadeTime() const {
    return getStepsCount() > 0 && getStep(0) ? getStep(0)->getFadeTime() : 0;
}

void Qor_NsaScene::addNsaStep(Qor_NsaStep* step) { addStep(step); }
void Qor_NsaScene::setNsaStep(size_t index, Qor_NsaStep* step) { setStep(index, step); }
void Qor_NsaScene::insertNsaStep(size_t index, Qor_NsaStep* step) { insertStep(index, step); }

// Null when the step at this index is a plain CSA step and not an NSA one.
Qor_NsaStep* Qor_NsaScene::getNsaStep(unsigned long index) const {
    return dynamic_cast<Qor_NsaStep*>(getStep(index));
}

uint64_t Qor_NsaScene::getDurationCycle() const { return Qor_CsaScene::getDurationCycle(); }

// The first cycle starts with the scene's fade-in in place of step 0's own fade: a cycle of 2000
// ms with a first fade of 500 and a fade-in of 1000 lasts 2500. Later cycles last the plain cycle,
// and those past the loop count last 0; a loop count of 0 repeats without end.
uint64_t Qor_NsaScene::getDurationOfCycle(unsigned long cycle) const {
    if (cycle == 0) {
        if (getStepsCount() == 0) return 0;
        return getDurationCycle() - getFirstStepFadeTime() + getFadeIn();
    }
    if (cycle < getLoopCount() || getLoopCount() == 0) return getDurationCycle();
    return 0;
}

// A channel counts when the zone has it and at least one step gives it a value other than 0. With
// a zone on channels 3 to 10 and values only on 5 and 8, this answers 5 and getLastAffectedChannel
// 8. NoChannel comes back without a zone or when the zone's channels are 0 in every step.
long Qor_NsaScene::getFirstAffectedChannel() const {
    if (!_zone || _channelsCount() == 0) return NoChannel;
    const uint64_t count = _channelsCount();
    for (uint64_t c = 0; c < count; ++c) {
        if (!_zone->isAffectedChannel(c)) continue;
        for (size_t i = 0; i < getStepsCount(); ++i)
            if (getStep(i) && getStep(i)->getValue(c) != 0) return long(c);
    }
    return NoChannel;
}

long Qor_NsaScene::getLastAffectedChannel() const {
    if (!_zone) return NoChannel;
    // The test runs before the decrement, so c goes from count - 1 down to 0 and an unsigned
    // counter still ends the loop.
    for (uint64_t c = _channelsCount(); c-- > 0;) {
        if (!_zone->isAffectedChannel(c)) continue;
        for (size_t i = 0; i < getStepsCount(); ++i)
            if (getStep(i) && getStep(i)->getValue(c) != 0) return long(c);
    }
    return NoChannel;
}

void Qor_NsaScene::copySettingsFrom(const Qor_NsaScene& other) {
    Qor_CsaScene::copySettingsFrom(other);
    _virtualStartTime = other._virtualStartTime;
    _virtualStartTimeEnabled = other._virtualStartTimeEnabled;
    _stopAtEnd = other._stopAtEnd;
    _modifiersResetOnStart = other._modifiersResetOnStart;
    _zone = other._zone;
    _fadeInSameAsFirstFadeStep = other._fadeInSameAsFirstFadeStep;
    _fadeIn = other._fadeIn;
}

// The other scene must not be this one, since the triggers here are removed before any is copied.
void Qor_NsaScene::pCopyOwnedSettingsFrom(const Qor_NsaScene& other) {
    copySettingsFrom(other);
    while (getTimeTriggerCount() > 0) removeTimeTrigger(0);
    for (unsigned i = 0; i < other.getTimeTriggerCount(); ++i) {
        const Qor_TimeTrigger* trigger = other.getTimeTrigger(i);
        if (!trigger) continue;
        // A trigger is cloned by writing it to bytes and reading these back. The bytes carry
        // NoScene, so the triggered scene is set on the copy afterwards. A trigger that cannot be
        // written or read back is left out.
        std::vector<unsigned char> bytes;
        if (!trigger->exportToByteArrayCaseId(bytes, Qor_TimeTrigger::NoScene, true)) continue;
        uint32_t position = 0;
        Qor_TimeTrigger* copy =
            Qor_TimeTrigger::createFromByteArray(bytes, position, Qor_TimeTrigger::NoScene);
        if (!copy) continue;
        copy->setTriggeredScene(trigger->getTriggeredScene());
        addTimeTrigger(copy);
    }
    setPicture(nullptr);
    if (std::istream* picture = other.getPicture()) {
        // The flags are cleared before seeking because seekg does nothing on a stream in a failed
        // state. The second clear and seek leave the other scene's picture at its start for its
        // next reader.
        picture->clear();
        picture->seekg(0);
        std::ostringstream bytes;
        bytes << picture->rdbuf();
        picture->clear();
        picture->seekg(0);
        setPicture(new std::istringstream(bytes.str()));
    }
}

xmlNode* Qor_NsaScene::toXmlNode() const {
    // Starts from the Qor_Scene node and adds the CSA part through pAddCsaXml, before the NSA
    // children below.
    xmlNode* node = Qor_Scene::toXmlNode();
    if (!node) return nullptr;
    pAddCsaXml(node);
    const XmlNodeSpec& spec = getNodeSpec();
    if (_zone && _nsaShow)
        Qor_ShowXml::setProp(node, spec.getXmlProp(PropAffectedZone),
                             std::to_string(_nsaShow->getIndexOfZone(_zone)));
    // The presence of this element is itself the enabled flag: fromXmlNode switches the virtual
    // start time on as soon as it meets one, even without an hour inside.
    if (_virtualStartTimeEnabled) {
        xmlNode* start =
            Qor_ShowXml::addEmptyChild(node, spec.getXmlChildNodeName(ChildVirtualStartTime));
        Qor_ShowXml::appendChild(start, _virtualStartTime.toXmlNode());
    }
    // Writes the effective duration, so a scene that follows its first step comes back from XML
    // with a fixed fade-in of the same length.
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(ChildFadeIn), getFadeIn());
    Qor_ShowXml::addEmptyChild(node, spec.getXmlChildNodeName(ChildDaliSteps));
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(ChildStopAtEnd), _stopAtEnd);
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(ChildResetModifiers),
                              _modifiersResetOnStart);
    return node;
}

bool Qor_NsaScene::fromXmlNode(const xmlNode* node) {
    if (!Qor_CsaScene::pFromXmlNode(node, false)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    std::string zone;
    if (Qor_ShowXml::prop(node, spec.getXmlProp(PropAffectedZone), zone)) {
        // The index read is kept even if the show has no such zone; when the zone is found,
        // setAffectedZone sets the index again from the show.
        _zoneIndex = static_cast<int32_t>(Qor_ShowXml::toInt(zone));
        if (_nsaShow && _zoneIndex >= 0)
            if (Qor_NsaZone* found = _nsaShow->getZone(unsigned(_zoneIndex)))
                setAffectedZone(found);
    }
    bool ok = true;
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildFadeTransition))) {
            // Read ahead of the steps, a true value gives 1000 ms, as there is no first step to
            // ask; a fadeIn child further on replaces it.
            setFadeTransition(Qor_ShowXml::isTrue(text));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildSteps))) {
            const uint64_t channels = getShow() ? getShow()->getChannelsCount() : 0;
            // The count covers the steps already in the scene and all the child elements, and is
            // checked before the first step is created.
            if (!Qor_NsaStep::checkStepBudget(getStepsCount() + Qor_ShowXml::elementCount(child),
                                              channels))
                return false;
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                auto* step = new Qor_NsaStep(getShow());
                // A step that fails to read is still added, so the following steps keep their
                // index, but the method then returns false.
                if (!step->fromXmlNode(item)) ok = false;
                addNsaStep(step);
            }
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildVirtualStartTime))) {
            enableVirtualStartTime(true);
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::nameIs(item, Qor_CodedHour::getNodeSpec().getXmlNodeName()))
                    continue;
                Qor_CodedHour hour;
                if (hour.fromXmlNode(item))
                    _virtualStartTime = hour;
                else
                    ok = false;
            }
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildFadeIn))) {
            const int64_t ms = Qor_ShowXml::toInt(text);
            // Clamped to 32 bits: -5 becomes 0 and 5000000000 becomes 4294967295.
            setFadeIn(ms < 0 ? 0u : ms > 0xFFFFFFFFll ? 0xFFFFFFFFu : unsigned(ms));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildStopAtEnd))) {
            _stopAtEnd = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildResetModifiers))) {
            _modifiersResetOnStart = Qor_ShowXml::isTrue(text);
        }
    }
    return ok;
}

bool Qor_NsaScene::exportParametersToXmlNode(xmlNode* node) const {
    xmlNode* scene = Qor_ShowXml::addEmptyChild(node, Qor_XmlShowSpecification::ShowMapNodeScene);
    if (_zone && _nsaShow) {
        // The attribute is left out for an index of 0xFFFFFFFF, so the show map names no zone in
        // that case.
        const uint32_t index = _nsaShow->getIndexOfZone(_zone);
        if (index != 0xFFFFFFFFu)
            Qor_ShowXml::setProp(scene, Qor_XmlShowSpecification::ShowMapPropAffectedZone,
                                 std::to_string(index));
    }
    Qor_ShowXml::setProp(scene, Qor_XmlShowSpecification::ShowMapPropName,
                         getName().toUtf8String());
    return true;
}
