/*
 * Keeps a scene as a list of step pointers and derives from it durations, channel values at a
 * given time, the binary scene record and the XML form. List access goes through the virtual
 * p-methods, so a subclass that stores its steps elsewhere can reuse the calculations. A value
 * lookup goes from time to tick, from tick to active step, and then to that step's blend with the
 * values before it. Load mirrors export field by field, and getMemorySize has to agree with what
 * export writes. A loop count of 0 means endless.
 */
#include "Qor_CsaScene.h"

#include <libxml/tree.h>

#include <algorithm>

#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_ShowXml.h"

namespace {
enum { ChildFadeTransition = 6, ChildPortTriggers = 7, ChildSteps = 8, ChildUseNextScene = 9 };
}

const char* Qor_CsaScene::XmlNodeSpec::getXmlProp(int index) const {
    return index == 1 ? "key" : Qor_Scene::XmlNodeSpec::getXmlProp(index);
}

const char* Qor_CsaScene::XmlNodeSpec::getXmlChildNodeName(int index) const {
    switch (index) {
        case ChildFadeTransition:
            return "fadeTransition";
        case ChildPortTriggers:
            return "portTriggers";
        case ChildSteps:
            return "steps";
        case ChildUseNextScene:
            return "useNextScene";
        default:
            return Qor_Scene::XmlNodeSpec::getXmlChildNodeName(index);
    }
}

Qor_CsaScene::Qor_CsaScene(const Qor_Show* show) : Qor_Object("Qor_CsaScene"), Qor_Scene(show) {}

Qor_CsaScene::~Qor_CsaScene() = default;

const Qor_CsaScene::XmlNodeSpec& Qor_CsaScene::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

bool Qor_CsaScene::checkStep(const Qor_CsaStep* step) const {
    if (step && step->getShow() != getShow()) {
        getClassErrorStream() << "[Qor_CsaScene::checkStep]Step must have the same show owner as "
                                 "scene"
                              << std::endl;
        return false;
    }
    return true;
}

void Qor_CsaScene::addStep(Qor_CsaStep* step) {
    checkStep(step);
    pAddStep(step);
}

void Qor_CsaScene::insertStep(size_t index, Qor_CsaStep* step) {
    checkStep(step);
    pInsertStep(index, step);
}

void Qor_CsaScene::setStep(size_t index, Qor_CsaStep* step) {
    checkStep(step);
    pSetStep(index, step);
}

bool Qor_CsaScene::removeStep(size_t index) { return pRemoveStep(index); }

void Qor_CsaScene::pInsertStep(size_t index, Qor_CsaStep* step) {
    // An index past the end is clamped to the size, so inserting at 10 into a list of 3 appends a
    // fourth step.
    _steps.insert(_steps.begin() + static_cast<long>(std::min(index, _steps.size())), step);
}

bool Qor_CsaScene::pRemoveStep(size_t index) {
    if (index >= _steps.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    // Only the pointer leaves the list; the step is not deleted, so a caller that still needs it
    // must fetch it first.
    _steps.erase(_steps.begin() + static_cast<long>(index));
    return true;
}

void Qor_CsaScene::deleteAndCleanContents() {
    // The same step may stand at several positions; the set makes sure it is deleted once.
    std::set<Qor_CsaStep*> distinct;
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (Qor_CsaStep* step = pGetStep(i)) distinct.insert(step);
    for (Qor_CsaStep* step : distinct) {
        releaseOwnerShip(step);
        delete step;
    }
    pClearStepVector();
    Qor_Scene::deleteAndCleanContents();
}

uint64_t Qor_CsaScene::getDurationCycle() const {
    uint64_t total = 0;
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (const Qor_CsaStep* step = pGetStep(i)) total += step->getDuration();
    return total;
}

uint64_t Qor_CsaScene::getDurationOfCycle(unsigned long) const { return getDurationCycle(); }

uint64_t Qor_CsaScene::getDuration() const {
    // An endless scene reports the largest 64-bit value. Three loops of a 3000 cycle give 9000,
    // with the first fade counted, unlike in getDurationInTick.
    if (getLoopCount() == 0) return ~uint64_t(0);
    return uint64_t(getLoopCount()) * getDurationCycle();
}

uint32_t Qor_CsaScene::getDurationInTick() const {
    uint32_t total = 0;
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (const Qor_CsaStep* step = pGetStep(i)) total += step->getDurationInTick();
    // A finite scene leaves out its first fade, because getActiveStepAtTick starts after it. Two
    // steps of 30 ticks, the first with a fade of 10, played twice give 60 * 2 - 10 = 110. An
    // endless scene reports one cycle.
    if (getLoopCount() != 0 && pGetStepsCount() > 0)
        total = total * getLoopCount() - pGetStep(0)->getFadeTick();
    return total;
}

void Qor_CsaScene::setChannelsCount(unsigned long count) {
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (Qor_CsaStep* step = pGetStep(i)) step->setChannelsCount(count);
}

long Qor_CsaScene::getFirstAffectedChannel() const {
    const uint64_t count = _channelsCount();
    for (uint64_t c = 0; c < count; ++c)
        for (size_t i = 0; i < pGetStepsCount(); ++i)
            if (pGetStep(i) && pGetStep(i)->getValue(c) != 0) return long(c);
    return NoChannel;
}

long Qor_CsaScene::getLastAffectedChannel() const {
    // The test reads c before lowering it, so the unsigned counter still visits channel 0 and then
    // stops.
    for (uint64_t c = _channelsCount(); c-- > 0;)
        for (size_t i = 0; i < pGetStepsCount(); ++i)
            if (pGetStep(i) && pGetStep(i)->getValue(c) != 0) return long(c);
    return NoChannel;
}

uint64_t Qor_CsaScene::getAffectedChannelRangeSize() const {
    const long first = getFirstAffectedChannel();
    if (first == NoChannel) return 0;
    // Both ends count: first 4 and last 9 give 6, even if channels between them stay at 0.
    return uint64_t(getLastAffectedChannel() - first + 1);
}

uint64_t Qor_CsaScene::pRecordChannels(const Qor_CsaStep& step) const {
    return getShow() ? getShow()->getChannelsCount() : step.getChannelsCount();
}

uint32_t Qor_CsaScene::getMemorySize(Qor_CSA_ShowVersion version) const {
    // The scene header: two bytes of step count, one of loops, one of flags and two of next scene.
    uint32_t size = 6;
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (const Qor_CsaStep* step = pGetStep(i))
            size += Qor_CsaStep::recordSize(version, pRecordChannels(*step));
    return size;
}

// Collects the moments of one cycle at which a fade or a wait ends, plus 0. Fade 1000, wait 2000,
// then fade 500, wait 0 give 0, 1000, 3000 and 3500; the zero wait repeats 3500, which the set
// keeps once.
std::set<uint64_t> Qor_CsaScene::getKeyTime() const {
    std::set<uint64_t> times{0};
    uint64_t sum = 0;
    for (size_t i = 0; i < pGetStepsCount(); ++i) {
        const Qor_CsaStep* step = pGetStep(i);
        if (!step) continue;
        sum += step->getFadeTime();
        times.insert(sum);
        sum += step->getWaitTime();
        times.insert(sum);
    }
    return times;
}

void Qor_CsaScene::copySettingsFrom(const Qor_CsaScene& other) {
    Qor_Scene::copySettingsFrom(other);
    _fadeTransition = other._fadeTransition;
}

size_t Qor_CsaScene::getActiveStepAtTick(uint32_t tick, uint32_t* tickInStep) const {
    const size_t count = pGetStepsCount();
    if (count == 0) return 0;
    uint64_t cycle = 0;
    for (size_t i = 0; i < count; ++i) cycle += pGetStep(i)->getDurationInTick();
    // A wait of 65,536 ticks or more is cut to 16 bits, so steps read from a file may all last
    // no tick: nothing advances the timeline then, and step 0 stands.
    if (cycle == 0) {
        if (tickInStep) *tickInStep = 0;
        return 0;
    }
    // Tick 0 falls at the end of step 0's fade, so that fade is skipped at the start but runs in
    // later cycles. With two steps of 30 ticks and a first fade of 10, tick 25 becomes 35, which
    // is step 1 at tick 5, and tick 55 becomes 65 % 60 = 5, inside step 0's fade. The 64-bit sum
    // keeps a tick near 2^32 from wrapping.
    uint64_t t = (uint64_t(tick) + pGetStep(0)->getFadeTick()) % cycle;
    size_t i = 0;
    // t is below the cycle length, so the walk ends within one pass, and steps of zero ticks are
    // passed over.
    while (t >= pGetStep(i)->getDurationInTick()) {
        t -= pGetStep(i)->getDurationInTick();
        i = (i + 1) % count;
    }
    if (tickInStep) *tickInStep = uint32_t(t);
    return i;
}

unsigned char Qor_CsaScene::computeValueAtTick(unsigned long channel, uint32_t tick) const {
    if (pGetStepsCount() == 0) return 0;
    uint32_t inStep = 0;
    const size_t i = getActiveStepAtTick(tick, &inStep);
    // Step 0 fades from the last step because the scene loops; a scene of one step fades from its
    // own values.
    const Qor_CsaStep* previous = pGetStep(i == 0 ? pGetStepsCount() - 1 : i - 1);
    return pGetStep(i)->computeValueAtTick(channel, inStep, previous->data());
}

unsigned char Qor_CsaScene::computeValueAtTick(unsigned long channel, uint32_t tick,
                                               const unsigned char* previous) const {
    if (pGetStepsCount() == 0) return 0;
    uint32_t inStep = 0;
    const size_t i = getActiveStepAtTick(tick, &inStep);
    // The caller's values are the starting point of step 0 in each cycle, not just the first.
    const unsigned char* before = i == 0 ? previous : pGetStep(i - 1)->data();
    return pGetStep(i)->computeValueAtTick(channel, inStep, before);
}

unsigned char Qor_CsaScene::getValueAt(unsigned long channel, unsigned long long time) const {
    return computeValueAtTick(channel, uint32_t(time / Qor_CsaStep::TickMs));
}

bool Qor_CsaScene::exportToByteArray(std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                                     Endianness order) const {
    if (pGetStepsCount() == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_CsaEmptyScene, "");
        return false;
    }
    if (pGetStepsCount() > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    // One byte of loops, 0 being endless: a wrapped count would play another scene.
    if (getLoopCount() > 0xFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "loopCount > UINT8_MAX");
        return false;
    }
    // Version 3 is little-endian whatever order the caller passes; loadFromByteArray applies the
    // same rule.
    const Endianness used = version == Qor_CSA_ShowVersion_3 ? Qor_LittleEndian : order;
    const uint16_t count = static_cast<uint16_t>(pGetStepsCount());
    bytes.push_back(Qor_FirstByte(count, used));
    bytes.push_back(Qor_SecondByte(count, used));
    bytes.push_back(static_cast<unsigned char>(getLoopCount()));
    // Bit 0 is use-next-scene, bit 1 user-skipped and bit 2 fade transition, so the first and last
    // together store 5.
    bytes.push_back(static_cast<unsigned char>(
        (getUseNextScene() ? 1 : 0) | (isUserSkipped() ? 2 : 0) | (getFadeTransition() ? 4 : 0)));
    // Version 2 stores the next scene one lower. Index 0 becomes 0xFFFF, and the increment on
    // loading wraps it back to 0.
    const uint16_t next = version == Qor_CSA_ShowVersion_2
                              ? static_cast<uint16_t>(getNextSceneIndex() - 1)
                              : getNextSceneIndex();
    bytes.push_back(Qor_FirstByte(next, used));
    bytes.push_back(Qor_SecondByte(next, used));
    // If a step fails, the header and the earlier steps are already in bytes, so the buffer is not
    // usable after false.
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (!pGetStep(i)->exportRecord(bytes, version, used, pRecordChannels(*pGetStep(i))))
            return false;
    return true;
}

bool Qor_CsaScene::loadFromByteArray(const std::vector<unsigned char>& bytes,
                                     Qor_CSA_ShowVersion version, Endianness order,
                                     uint32_t& position) {
    // The sum is taken in 64 bits so that a position near 2^32 cannot wrap and pass the check.
    if (uint64_t(position) + 6 > bytes.size()) {
        getClassErrorStream() << "[Qor_CsaScene::loadFromByteArray] parse error index:" << position
                              << ", data.size:" << bytes.size() << std::endl;
        QOR_SET_ERROR(Qor_Error_Qor_ShowLoadFailed, "");
        return false;
    }
    const Endianness used = version == Qor_CSA_ShowVersion_3 ? Qor_LittleEndian : order;
    const unsigned char* p = bytes.data() + position;
    const uint16_t count = endianToUint16(p[0], p[1], used);
    setLoopCount(p[2]);
    setUseNextScene(p[3] & 1);
    setUserSkipped(p[3] & 2);
    setFadeTransition(p[3] & 4);
    uint16_t next = endianToUint16(p[4], p[5], used);
    if (version == Qor_CSA_ShowVersion_2) ++next;
    setNextSceneIndex(next);
    position += 6;
    pClearStepVector();
    for (uint16_t i = 0; i < count; ++i) {
        Qor_CsaStep* step = new (std::nothrow) Qor_CsaStep(getShow());
        if (!step) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return false;
        }
        if (!step->loadFromByteArray(bytes, version, used, position)) {
            // This step is not in the list yet, so it is deleted here; the steps read before it
            // stay in the scene.
            delete step;
            return false;
        }
        pAddStep(step);
    }
    return true;
}

// Builds one step with a fade of 1000 and a wait of 2000 and sets no channel value. The scene is
// not stored in the show here, so the caller must do that or delete it.
Qor_CsaScene* Qor_CsaScene::buildBlackoutScene(const Qor_Show* show) {
    auto* scene = new Qor_CsaScene(show);
    scene->setFadeTransition(true);
    auto* step = new Qor_CsaStep(show);
    step->setFadeTime(uint32_t(1000));
    step->setWaitTime(uint32_t(2000));
    scene->addStep(step);
    return scene;
}

void Qor_CsaScene::pAddCsaXml(xmlNode* node) const {
    const XmlNodeSpec& spec = getNodeSpec();
    Qor_ShowXml::setProp(node, spec.getXmlProp(1), std::to_string(getKey()));
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(ChildFadeTransition),
                              getFadeTransition());
    xmlNode* steps = Qor_ShowXml::addEmptyChild(node, spec.getXmlChildNodeName(ChildSteps));
    for (size_t i = 0; i < pGetStepsCount(); ++i)
        if (const Qor_CsaStep* step = pGetStep(i))
            Qor_ShowXml::appendChild(steps, step->toXmlNode());
}

xmlNode* Qor_CsaScene::toXmlNode() const {
    xmlNode* node = Qor_Scene::toXmlNode();
    if (!node) return nullptr;
    pAddCsaXml(node);
    // Written here and not in pAddCsaXml, so code that calls only the helper gets no such child.
    Qor_ShowXml::addBoolChild(node, getNodeSpec().getXmlChildNodeName(ChildUseNextScene),
                              getUseNextScene());
    return node;
}

bool Qor_CsaScene::pFromXmlNode(const xmlNode* node, bool readSteps) {
    if (!Qor_Scene::fromXmlNode(node)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    std::string key;
    // Without a key attribute the scene keeps the key it has.
    if (Qor_ShowXml::prop(node, spec.getXmlProp(1), key))
        setKey(static_cast<uint32_t>(Qor_ShowXml::toInt(key)));
    bool ok = true;
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildFadeTransition))) {
            setFadeTransition(Qor_ShowXml::isTrue(Qor_ShowXml::content(child)));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildUseNextScene))) {
            setUseNextScene(Qor_ShowXml::isTrue(Qor_ShowXml::content(child)));
        } else if (readSteps && Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(ChildSteps))) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                auto* step = new Qor_CsaStep(getShow());
                // A step that fails to read is still added, which keeps the later steps at their
                // positions; only the result turns false.
                if (!step->fromXmlNode(item)) ok = false;
                addStep(step);
            }
        }
    }
    return ok;
}

bool Qor_CsaScene::fromXmlNode(const xmlNode* node) { return pFromXmlNode(node, true); }
