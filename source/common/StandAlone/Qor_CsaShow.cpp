/*
 * Manages the scenes of a show in a map sorted by scene index, works out how many steps fit a
 * device memory, and builds empty and demo shows. Several methods depend on the sort order: the
 * blackout scene is looked for at the last key, and trigger lists and renumbering follow ascending
 * indexes. Scene numbers for new or renumbered shows come from a Qor_SceneIndex, which advances as
 * numbers are taken. A scene has to be created with this show as its owner before setScene accepts
 * it.
 */
#include "StandAlone/Qor_CsaShow.h"

#include <memory>
#include <new>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_SceneIndex.h"

Qor_CsaShow::Qor_CsaShow(uint32_t channelsCount, uint32_t firstChannel)
    : Qor_Object("Qor_CsaShow"), Qor_Show(channelsCount, firstChannel) {}

Qor_CsaShow::~Qor_CsaShow() = default;

void Qor_CsaShow::setChannelsCount(unsigned long count) {
    // The show's own count changes first, then the steps follow through their scenes; exported
    // step records take their size from the show's count.
    Qor_Show::setChannelsCount(count);
    for (auto& [index, scene] : _scenes)
        if (scene) scene->setChannelsCount(count);
}

unsigned Qor_CsaShow::getSceneCount() const {
    return unsigned(_scenes.size()) - (hasBlackoutScene() ? 1u : 0u);
}

unsigned Qor_CsaShow::getMaxSceneIndex() const {
    return _scenes.empty() ? 0u : unsigned(_scenes.rbegin()->first);
}

bool Qor_CsaShow::hasBlackoutScene() const {
    // Looking at the last key alone is enough only while no scene has an index above
    // SceneIndex_Blackout.
    return !_scenes.empty() && _scenes.rbegin()->first == SceneIndex_Blackout;
}

Qor_CsaScene* Qor_CsaShow::getScene(unsigned long index) const {
    const auto found = _scenes.find(uint32_t(index));
    // The cast drops the upper bits where long has 64, so without the range test index 0x100000001
    // would return scene 1.
    return found == _scenes.end() || index > 0xFFFFFFFFul ? nullptr : found->second;
}

bool Qor_CsaShow::checkScene(const Qor_CsaScene* scene) const {
    if (!scene || scene->getShow() == this) return true;
    getClassErrorStream() << "[Qor_CsaScene::checkScene]Show must be the parent of the scene"
                          << std::endl;
    return false;
}

void Qor_CsaShow::setScene(unsigned index, Qor_CsaScene* scene) {
    if (!scene || !checkScene(scene)) return;
    _scenes[index] = scene;
}

void Qor_CsaShow::deleteAndCleanContents() {
    Qor_Show::deleteAndCleanContents();
    for (auto& [index, scene] : _scenes) {
        if (!scene) continue;
        releaseOwnerShip(scene);
        // The steps must go before the scene does, because its list holds plain pointers that its
        // destructor does not follow.
        scene->deleteAndCleanContents();
        delete scene;
    }
    _scenes.clear();
}

std::list<Qor_TimeTrigger*> Qor_CsaShow::getTimeTriggerList() const {
    std::list<Qor_TimeTrigger*> triggers;
    for (const auto& [index, scene] : _scenes) {
        if (!scene) continue;
        for (unsigned i = 0; i < scene->getTimeTriggerCount(); ++i) {
            Qor_TimeTrigger* trigger = scene->getTimeTrigger(i);
            if (!trigger) continue;
            // The trigger does not know its scene's index, which is the map key, so it is stamped
            // on each collection. The returned pointers still belong to the scenes.
            trigger->setTriggeredScene(index);
            triggers.push_back(trigger);
        }
    }
    return triggers;
}

// Port 0 means no trigger. Scenes may share a port: port 5 on scenes 2 and 7 gives two entries, in
// that order.
std::multimap<uint16_t, uint16_t> Qor_CsaShow::getPortTriggerListV3() const {
    std::multimap<uint16_t, uint16_t> ports;
    for (const auto& [index, scene] : _scenes)
        if (scene && scene->getPortTrigger() != 0)
            ports.emplace(scene->getPortTrigger(), uint16_t(index));
    return ports;
}

bool Qor_CsaShow::containsEmptyScenes(Qor_SceneIndex* sceneIndex) const {
    unsigned counter = 0;
    for (const auto& [index, scene] : _scenes) {
        if (isSpecialIndex(unsigned(index))) continue;
        // Normal scenes must also follow the device numbering without a gap. If that runs 1, 2, 3
        // and the show has scenes 1 and 3, the second one is checked against 2 and the show counts
        // as having an empty scene. A null sceneIndex fails at the first normal scene.
        if (!sceneIndex || index != sceneIndex->getIndexForCounter(counter) || !scene ||
            !scene->isValid()) {
            Qor_Object::setErrorD(Qor_Error_Qor_CsaEmptyScene, std::string());
            return true;
        }
        ++counter;
    }
    return false;
}

bool Qor_CsaShow::reIndexScenes(Qor_SceneIndex* sceneIndex) {
    SceneMap old;
    old.swap(_scenes);
    // Scenes keep their relative order: 2, 5 and 9 become 1, 2 and 3 if the index starts at 1 and
    // steps by one. The blackout scene keeps its key and takes no number.
    for (auto& [index, scene] : old) {
        if (index == SceneIndex_Blackout)
            _scenes[SceneIndex_Blackout] = scene;
        else
            _scenes[sceneIndex->getIndexAndNext()] = scene;
    }
    return true;
}

uint64_t Qor_CsaShow::getMaxStepCount(uint64_t memorySize,
                                      const Qor_CsaSpecification& specification,
                                      uint32_t channelCount, uint32_t sceneCount) {
    switch (specification.getShowVersionNeedByDevice()) {
        case ShowVersion_CsaV2:
            return getMaxStepCount_V2(memorySize, channelCount, sceneCount);
        case ShowVersion_CsaV3:
            return getMaxStepCount_V3(memorySize, specification, channelCount, sceneCount);
        default:
            return 0;
    }
}

namespace {
// A step larger than the whole memory never fits. Its size is taken in 64 bits: near 2^32
// channels the 32-bit size wraps to a few bytes, or to 0 and the count divided by it.
bool stepFits(uint32_t channelCount, uint32_t fixed, uint32_t memory) {
    return uint64_t(channelCount) + (channelCount & 1u) + fixed <= memory;
}
}  // namespace

// The fixed parts are taken in 32 bits as the devices do; a result that wrapped means
// nothing fits.
uint64_t Qor_CsaShow::getMaxStepCount_V2(uint64_t memorySize, uint32_t channelCount,
                                         uint32_t sceneCount) {
    // An odd channel count is padded to even, so 5 channels take 6 bytes in each step.
    const uint32_t c = channelCount + (channelCount & 1u);
    const uint32_t m = uint32_t(memorySize < 0x1FFFE ? memorySize : 0x1FFFE);
    if (!stepFits(channelCount, 4u, m)) return 0;
    // With 1000 bytes, 5 channels and 2 scenes, r is 1000 - 12 - 6 - 4 - 12 = 966, and 966 / 10
    // gives 96 steps. With 20 bytes the subtraction wraps to a value above m, which returns 0.
    const uint32_t r = m - 12u - c - 2u * sceneCount - 6u * sceneCount;
    return r > m ? 0 : r / (c + 4u);
}

uint64_t Qor_CsaShow::getMaxStepCount_V3(uint64_t memorySize,
                                         const Qor_CsaSpecification& specification,
                                         uint32_t channelCount, uint32_t sceneCount) {
    const uint32_t c = channelCount + (channelCount & 1u);
    const uint32_t m = uint32_t(memorySize > 0xFFFFFFFFu ? 0xFFFFFFFFu : memorySize);
    if (!stepFits(channelCount, 6u, m)) return 0;
    // With 1000 bytes, 6 channels, 2 scenes and a blackout scene, r goes from 952 to 934 to 922,
    // and 922 / 12 gives 76 steps.
    uint32_t r = m - 28u - 2u * c - 4u * sceneCount;
    if (specification.hasBlackOutScene()) r -= c + 12u;
    r -= 6u * sceneCount;
    return r > m ? 0 : r / (c + 6u);
}

Qor_CsaShow* Qor_CsaShow::CreateEmptyShow(const Qor_CsaSpecification& specification) {
    std::unique_ptr<Qor_SceneIndex> index(specification.createSceneIndex());
    if (!index) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, std::string());
        return nullptr;
    }
    auto* show = new (std::nothrow) Qor_CsaShow(specification.getMaxChannelCount(), 1);
    auto* scene = show ? new (std::nothrow) Qor_CsaScene(show) : nullptr;
    auto* step = scene ? new (std::nothrow) Qor_CsaStep(show) : nullptr;
    // Each allocation depends on the one before, so a null step covers a failure of any of the
    // three, and deleting a null pointer does nothing.
    if (!step) {
        delete scene;
        delete show;
        Qor_Object::setErrorD(Qor_Error_System_OutOfMemory, std::string());
        return nullptr;
    }
    step->setFadeTick(0);
    // One tick of wait gives the scene a cycle that is not zero, so it has a timeline to play.
    step->setWaitTick(1);
    scene->addStep(step);
    const uint32_t at = index->getIndex();
    show->setScene(at, scene);
    show->setStartScene(at);
    return show;
}

namespace {

using Colours = std::vector<fyxChannelType>;
constexpr fyxChannelType R = fyxChannelType_RED, G = fyxChannelType_GREEN, B = fyxChannelType_BLUE;

struct Demo {
    const char* name;
    unsigned loops;  // 0: the scene's default
    uint32_t fade, wait;
    std::vector<Colours> steps;
};

const std::vector<Colours>& rainbowSteps() {
    // Neighbouring entries differ by one colour, and so do the last and the first, so the loop
    // closes without a jump.
    static const std::vector<Colours> steps = {{R}, {R, G}, {G}, {G, B}, {B}, {B, R}};
    return steps;
}

// Every channel fades and dims, typed red, green, blue again from each universe of 512; each
// scene takes the index's next number, fade transition on, its steps light the colours listed.
Qor_CsaShow* demoShow(Qor_SceneIndex& sceneIndex, uint32_t channelCount,
                      const std::vector<Demo>& demos) {
    auto* show = new Qor_CsaShow(channelCount, 1);
    const fyxChannelType colours[3] = {R, G, B};
    // Channel 511 is green, as 511 % 3 is 1, and channel 512 starts again at red.
    for (uint32_t c = 0; c < channelCount; ++c)
        show->channelSetting(c).setFadeFlag(true).setDimmerFlag(true).setChannelType(
            colours[(c % 512) % 3]);
    for (const Demo& demo : demos) {
        auto* scene = new Qor_CsaScene(show);
        scene->setName(std::string(demo.name));
        scene->setFadeTransition(true);
        if (demo.loops) scene->setLoopCount(demo.loops);
        for (const Colours& lit : demo.steps) {
            auto* step = new Qor_CsaStep(show);
            step->setFadeTime(demo.fade);
            step->setWaitTime(demo.wait);
            for (fyxChannelType type : lit) step->setValueToChannelOfType(type, 255);
            scene->addStep(step);
        }
        show->setScene(sceneIndex.getIndexAndNext(), scene);
    }
    return show;
}

}  // namespace

// Chaser and Rainbow share the same steps: a fade of 0 makes the colours jump, a wait of 0 makes
// them blend without a pause.
Qor_CsaShow* Qor_CsaShow::DemoShow8Scenes(Qor_SceneIndex& sceneIndex, uint32_t channelCount) {
    return demoShow(sceneIndex, channelCount,
                    {
                        {"Red", 1, 1000, 1000, {{R}}},
                        {"Green", 1, 1000, 1000, {{G}}},
                        {"Blue", 1, 1000, 1000, {{B}}},
                        {"Yellow", 0, 1000, 1000, {{R, G}}},
                        {"Cyan", 1, 1000, 1000, {{G, B}}},
                        {"Magenta", 1, 1000, 1000, {{R, B}}},
                        {"Chaser", 0, 0, 1000, rainbowSteps()},
                        {"Rainbow", 0, 1000, 0, rainbowSteps()},
                    });
}

Qor_CsaShow* Qor_CsaShow::DemoShow6Scenes(Qor_SceneIndex& sceneIndex, uint32_t channelCount) {
    return demoShow(sceneIndex, channelCount,
                    {
                        {"White", 0, 1000, 1000, {{R, G, B}}},
                        {"Red", 0, 1000, 1000, {{R}}},
                        {"Green", 0, 1000, 1000, {{G}}},
                        {"Blue", 0, 1000, 1000, {{B}}},
                        {"Chaser", 0, 0, 1000, rainbowSteps()},
                        {"Rainbow", 0, 1000, 0, rainbowSteps()},
                    });
}

std::string Qor_CsaShow::cutSceneName(const Qor_WString& name) {
    std::string text = name.toUtf8String();
    if (text.size() <= 255) return text;
    // If a two-byte character fills bytes 254 and 255, text[255] is a continuation byte, so end
    // moves to 254 and the whole character is dropped.
    size_t end = 255;
    // Never end inside a character: step back over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
