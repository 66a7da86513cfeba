#include "HardwareLink/NSADataCreator.h"

#include <algorithm>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/LinkLog.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"
#include "Tarnwick/DMXTimer.h"

namespace Plendra {

namespace {

constexpr double kStepMs = NSAShowData::kStepMs;
// Show steps recorded per computed one.
constexpr int64_t kStepRateRatio = 1;
// The show is named as the device will show it.
const char* const kShowName = "Amazing Show";

}  // namespace

NSADataCreator::NSADataCreator(EffectEngine& engine, QorStandAloneManager& writer,
                               std::shared_ptr<Platform::DispatchQueue> mainQueue)
    : m_engine(engine),
      m_writer(writer),
      m_outcome(writer.attach(*this)),
      m_main(std::move(mainQueue)) {
    switchTimers = [](bool on) {
        if (on) {
            Tarnwick::DMXTimer::startTickTimer();
        } else {
            Tarnwick::DMXTimer::stopTickTimer();
        }
    };
    m_nsaTimer.start(kStepRateRatio);
    m_loadRetry = std::make_unique<Platform::DispatchTimer>(m_main, [] {});
}

NSADataCreator::~NSADataCreator() {
    m_nsaTimer.timer->cancel();
    m_loadRetry->cancel();
    m_nsaTimer.queue->sync([] {});
    if (!m_generating) return;
    m_engine.setGenerating(false);
}

NSADataCreator& NSADataCreator::shared() {
    return ProcessWide<NSADataCreator>::get("NSADataCreator");
}

void NSADataCreator::log(const std::string& line) const { linkLog(logSink, line); }

bool NSADataCreator::startGeneration() {
    // A device lost from here on is told by the write's alert, as one lost during the write.
    m_writer.holdNotices();
    m_areaIndex = m_sceneIndex = 0;
    m_writer.resetProgress();
    m_writer.totalShowSteps = 0;
    // The show data's figure as the write begins: nothing enters or leaves it meanwhile.
    m_nsaTimer.progressIncrement = showData.progressIncrement;
    // The scenes play on a clock that reads as the live one did when the write began: an
    // effect started there is set up as a tapped scene's is (a clock at 0 would read as
    // "not started" to the effects' period clock).
    m_origin = m_engine.liveNow();
    if (!(m_origin > 0)) m_origin = kStepMs;
    setTime(m_origin);
    m_generating = true;
    // While generating, the effects read the generation clock; nor does the playback clock
    // start its timer meanwhile.
    m_engine.setGenerating(true);
    updateTimers(false);
    const auto channels = std::clamp<int64_t>(showData.currentTotalShowChannels, 0, 65535);
    m_engine.effectLock.sync([&] {
        m_engine.showData.currentTotalShowChannels = channels;
        m_engine.showData.stepValues.assign(size_t(channels), 0);
    });
    m_engine.showData.generatingNSAData = true;
    m_engine.manager().effectPreview = false;
    showData.sortNSAAreas();
    std::erase_if(showData.showAreas, [](const auto& a) { return !a || a->scenes.empty(); });
    if (showData.showAreas.empty()) {
        fail("No scene is marked to be written");
        return false;
    }
    startArea();
    return true;
}

void NSADataCreator::startArea() {
    m_currentShowArea = showData.showAreas[m_areaIndex];
    log("generate next area data: " + std::to_string(showData.showAreas.size()) + " " +
        std::to_string(m_areaIndex) + " " + m_currentShowArea->name + " " +
        std::to_string(m_currentShowArea->scenes.size()));
    startSceneGeneration();
}

void NSADataCreator::startSceneGeneration() {
    m_currentShowScene = m_currentShowArea->scenes[m_sceneIndex];
    log("scene generation index: " + std::to_string(m_currentShowScene->sceneIndex) + " " +
        m_currentShowScene->name);
    // Prepared on the main queue, which owns the store and the play selection.
    m_main->async([this] { loadSceneForGeneration(); });
}

void NSADataCreator::loadSceneForGeneration() {
    auto& manager = m_engine.manager();
    manager.stopEffects();
    manager.scheduleLayers.clear();
    manager.scheduleEffects.clear();
    m_nsaTimer.stepCounter = 0;
    m_nsaStepArray.clear();
    const int64_t area = m_currentShowArea->areaIndex, scene = m_currentShowScene->sceneIndex;
    ShowSource* source = m_source.get();
    if (source) m_currentShowScene->settings = source->settings(area, scene);
    m_layers = source ? source->select(area, scene) : std::vector<LayerRef>{};
    std::stable_sort(m_layers.begin(), m_layers.end(),
                     [](const auto& a, const auto& b) { return a->position > b->position; });
    log(m_currentShowArea->name);
    m_engine.showData.fixtureLoadedCount = 0;
    for (const auto& layer : m_layers)
        m_main->async([this, layer] {
            if (m_engine.manager().loadLayerEffect) m_engine.manager().loadLayerEffect(layer);
        });
    // Queued behind the loads: the scene counts as loaded once every layer's
    // effect exists with its fixtures.
    const auto deadline = std::chrono::steady_clock::now() + loadTimeout;
    m_main->async([this, deadline] { checkLoaded(deadline); });
}

bool NSADataCreator::allLayersLoaded() const {
    auto& manager = m_engine.manager();
    const auto layers = manager.runningLayers();
    const auto effects = manager.runningEffects();
    for (const auto& layer : m_layers) {
        auto at = std::find(layers.begin(), layers.end(), layer);
        if (at == layers.end()) return false;
        const size_t i = size_t(at - layers.begin());
        if (!layer->fixtures.empty() &&
            (i >= effects.size() || effects[i]->tessaroFixtureViews.empty()))
            return false;
    }
    return true;
}

void NSADataCreator::checkLoaded(std::chrono::steady_clock::time_point deadline) {
    if (!m_generating) return;
    if (allLayersLoaded()) {
        sceneLoaded();
        return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        fail("The scene \"" + m_currentShowScene->name +
             "\" could not be prepared: its effects did not load in time");
        return;
    }
    m_loadRetry = std::make_unique<Platform::DispatchTimer>(
        m_main, [this, deadline] { checkLoaded(deadline); });
    m_loadRetry->scheduleOnce(std::chrono::milliseconds(10));
}

void NSADataCreator::sceneLoaded() {
    log("here at scene loaded");
    int64_t end = 0;
    for (const auto& layer : m_layers) end = std::max(end, layer->endTime);
    m_currentSceneEndTime = 10.0 * double(end);
    // Every effect from the scene's start; each starts again when its layer begins.
    setTime(m_origin);
    for (const auto& effect : m_engine.manager().runningEffects()) {
        effect->start();
        effect->setPaused(true);
    }
    m_stepping = true;
    m_nsaTimer.resume();
}

void NSADataCreator::setTime(double ms) { m_engine.setGenerationTime(ms); }

NSATimer::Step NSADataCreator::generationStep(double t) {
    if (!m_stepping) return NSATimer::Step::Stopped;
    setTime(m_origin + t);
    m_engine.manager().seekScheduledEffectsForGeneration(t / 10);
    if (t >= m_currentSceneEndTime) return NSATimer::Step::Finished;
    // Each step holds only what its frame wrote, as each live frame does.
    m_engine.effectLock.sync([&] {
        auto& values = m_engine.showData.stepValues;
        std::fill(values.begin(), values.end(), 0);
    });
    m_engine.runFrame();
    recordStep();
    return NSATimer::Step::Stepped;
}

void NSADataCreator::recordStep() {
    m_engine.effectLock.sync([&] { m_nsaStepArray.push_back(m_engine.showData.stepValues); });
}

void NSADataCreator::finishSceneGeneration() {
    m_stepping = false;
    m_nsaTimer.suspend();
    log("finished scene generation");
    m_main->async([this] { storeGeneratedScene(); });
}

void NSADataCreator::storeGeneratedScene() {
    if (auto* source = m_source.get())
        source->release(m_currentShowArea->areaIndex, m_currentShowScene->sceneIndex);
    const double steps = m_nsaTimer.stepCounter;
    log("added: " + std::to_string(int64_t(steps)) + " " + std::to_string(m_nsaStepArray.size()));
    m_writer.totalShowSteps += steps;
    m_currentShowScene->generatedSceneData = std::move(m_nsaStepArray);
    m_nsaStepArray.clear();
    if (m_sceneIndex + 1 < m_currentShowArea->scenes.size()) {
        ++m_sceneIndex;
        startSceneGeneration();
        return;
    }
    m_sceneIndex = 0;
    advanceToNextArea();
}

void NSADataCreator::advanceToNextArea() {
    if (m_areaIndex + 1 < showData.showAreas.size()) {
        ++m_areaIndex;
        startArea();
        return;
    }
    log("Finished show data generation");
    m_engine.manager().stopEffects();
    auto areas = showData.showAreas;
    const int64_t channels = showData.currentTotalShowChannels;
    const double increment = m_nsaTimer.progressIncrement;
    m_nsaTimer.queue->async([this, areas, channels, increment] {
        m_writer.buildAndWriteShow(kShowName, areas, channels, increment);
    });
}

void NSADataCreator::fail(const std::string& why) {
    log("show data generation failed: " + why);
    m_writer.abandon(why);
}

void NSADataCreator::endGeneration() {
    bool was = true;
    if (!m_generating.compare_exchange_strong(was, false)) return;
    m_engine.setGenerating(false);
    m_stepping = false;
    m_engine.showData.generatingNSAData = false;
    updateTimers(true);
    resetGeneration();
}

void NSADataCreator::updateTimers(bool on) {
    m_dmxTimersOn = on;
    if (switchTimers) switchTimers(on);
}

void NSADataCreator::resetGeneration() {
    m_main->async([this] {
        showData.clear();
        m_nsaStepArray.clear();
        returnToPlayAndWriteScreen();
    });
}

// The play and write model leaves writing and the canvas shows its screen again.
void NSADataCreator::returnToPlayAndWriteScreen() {
    if (auto* source = m_source.get()) source->generationEnded();
}

// The write ends on the writer's thread; its source and the screens it tells live on main.
void NSADataCreator::writeResult(const std::string& title, const std::string& message) {
    m_main->async([this, title, message] {
        if (auto* source = m_source.get()) source->writeResult(title, message);
    });
}

void NSADataCreator::askEraseFirst(const std::string& title, const std::string& message) {
    m_main->async([this, title, message] {
        if (auto* source = m_source.get())
            source->askEraseFirst(title, message);
        else
            m_writer.answerEraseFirst(false);
    });
}

}  // namespace Plendra
