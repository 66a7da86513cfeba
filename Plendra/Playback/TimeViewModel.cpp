#include "Playback/TimeViewModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Ground/ClockText.h"
#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"
#include "Playback/ClockEffects.h"
#include "Playback/PlayedScenes.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroScene.h"

namespace Plendra {

namespace {

int64_t wholePart(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, -9.0e15, 9.0e15));
}

}  // namespace

TimeViewModel::TimeViewModel(ClockEffects& engine, ProjectManager& projectManager)
    : wallClock([] {
          using namespace std::chrono;
          return duration<double>(steady_clock::now().time_since_epoch()).count();
      }),
      m_engine(engine),
      m_projectManager(projectManager) {}

TimeViewModel::~TimeViewModel() = default;

void TimeViewModel::StartTimer::operator()(bool resume) const {
    if (clock) clock->startTimer(resume);
}

double TimeViewModel::nowHundredths() const { return wallClock ? wallClock() * 100 : 0; }

void TimeViewModel::applyPlayMode() {
    switch (playMode.load()) {
        case PlayMode::PLAYING:
            invalidateTimer();
            if (!generating()) startTimer(false);
            updateTotalTimeParts();
            playPauseImageName = "stop";
            previousPlayMode = PlayMode::PLAYING;
            break;
        case PlayMode::PAUSED:
            invalidateTimer();
            pausedTime = timeElapsed;
            playPauseImageName = "play";
            previousPlayMode = PlayMode::PAUSED;
            break;
        case PlayMode::STOPPED:
            invalidateTimer();
            resetTimeParts();
            playPauseImageName = "play";
            previousPlayMode = PlayMode::PAUSED;
            break;
        case PlayMode::MOVING:
            return;
    }
    updatePlayPauseImage();
}

void TimeViewModel::startTimer(bool resume) {
    if (generating()) return;
    effectStartTime = nowHundredths();
    if (resume) {
        timeElapsed = pausedTime;
        updateHeadTimeView();
    }
    // The timer it replaces stops first, so only one ever ticks.
    invalidateTimer();
    if (!timerQueue) timerQueue = Platform::DispatchQueue::main();
    m_timer = std::make_unique<Platform::DispatchTimer>(timerQueue, [this] { updateTime(); });
    m_timer->scheduleRepeating(std::chrono::duration_cast<Platform::DispatchTimer::Duration>(
        std::chrono::duration<double>(tickSeconds)));
}

void TimeViewModel::invalidateTimer() {
    if (m_timer) m_timer->cancel();
    m_timer.reset();
}

bool TimeViewModel::isTimerRunning() const { return m_timer && m_timer->isScheduled(); }

void TimeViewModel::setScenePosition(double position) { m_engine.setScenePosition(position); }

void TimeViewModel::updateTime() {
    // The position first: the layers start and stop where the clock is, not a tick behind.
    timeElapsed = nowHundredths() - effectStartTime + pausedTime;
    // A scene the clock has passed the end of loops first: sought before, its layers would stop
    // for a tick, a dark frame the card does not hold.
    if (playAndWriteScreen()) loopSelectedScenes();
    m_engine.seekScheduledEffects();
    updateHeadTimeView();
    setScenePosition(timeElapsed);
    // The scenes have looped above: once a tick, or a late tick would loop a short scene twice.
    updateTimeTexts();
    if (!playAndWriteScreen()) stopAtTheEnd();
}

double TimeViewModel::positionNow() const {
    // A clock about to start counts from its paused position.
    return playMode == PlayMode::PLAYING ? nowHundredths() - effectStartTime + pausedTime
                                         : pausedTime;
}

void TimeViewModel::updateTimeParts() {
    updateTimeTexts();
    checkSceneEnd();
}

void TimeViewModel::checkSceneEnd() {
    if (playAndWriteScreen())
        loopSelectedScenes();
    else
        stopAtTheEnd();
}

void TimeViewModel::updateTimeTexts() {
    timePart1 = clockHoursMinutesSeconds(wholePart(timeElapsed * 10));
    timePart2 = std::string(".").append(twoDigitHundredths(std::fmod(timeElapsed, 100.0)));
    updatePlayTime();
}

bool TimeViewModel::playAndWriteScreen() const { return m_engine.playAndWriteScreenShown(); }

void TimeViewModel::stopAtTheEnd() {
    if (wholePart(timeElapsed) < latestEndTime() || playMode != PlayMode::PLAYING) return;
    restartEffectsStartingAtZero();
    stopPlayback();
}

int64_t TimeViewModel::latestEndTime() const {
    int64_t end = 0;
    for (const auto* layer : m_projectManager.currentLayers)
        if (layer) end = std::max(end, layer->endTime());
    return end;
}

void TimeViewModel::restartEffectsStartingAtZero() { m_engine.restartEffectsStartingAtZero(); }

void TimeViewModel::stopPlayback() {
    setScenePosition(0);
    m_engine.advanceRunningEffects();
    pausedTime = 0;
    timeElapsed = 0;
    updateHeadTimeView();
    resetTimeParts();

    if (playMode != PlayMode::PLAYING) {
        m_engine.startScheduledEffects();
        // The image follows the mode, also where the reload leaves it alone.
        playPauseImageName = "play";
        updatePlayPauseImage();
        return;
    }
    restartEffectsStartingAtZero();
    m_engine.positionRunningEffects(timeElapsed);
    playMode = PlayMode::PLAYING;
    applyPlayMode();
}

void TimeViewModel::resetTimeParts() {
    pausedTime = 0;
    updateTotalTimeParts();
    timePart1 = defaultHoursMinAndSeconds;
    timePart2 = defaultCentiSeconds;
    updatePlayTime();
    effectStartTime = nowHundredths();
    timeElapsed = 0;
    updateHeadTimeView();
}

void TimeViewModel::updateTotalTimeParts() {
    const int64_t end = latestEndTime();
    const float rest = std::fmod(static_cast<float>(end), 100.0f);
    timePart3 = "/ " + clockHoursMinutesSeconds(end * 10) + "." + twoDigitHundredths(rest);
}

void TimeViewModel::moveToTime(double position) {
    if (!std::isfinite(position)) return;
    pausedTime = position;
    timeElapsed = position;
    updateHeadTimeView();
    updateTimeParts();
    setScenePosition(position);
    m_engine.setEffectsRefreshPending();
    playMode = PlayMode::MOVING;
    applyPlayMode();
    m_engine.advanceRunningEffects();
}

void TimeViewModel::loopSelectedScenes() {
    PlayedScenes* model = playWriteModel();
    if (!model) return;
    // A copy: finishing a scene changes the selection being walked.
    const auto scenes = model->selectedScenes;
    for (const auto& s : scenes) {
        if (!s || wholePart(timeElapsed) < s->endTime || playMode != PlayMode::PLAYING) continue;
        if (s->layers.empty())
            restartEffectsStartingAtZero();
        else
            advanceSceneLoop(*s);
    }
}

void TimeViewModel::advanceSceneLoop(SelectedScene& s) {
    int64_t end = 0;
    for (const auto& l : s.layers)
        if (l) end = std::max(end, l->endTime);
    const int64_t pass = end - s.startTime;
    // Its effects begin again one pass after they began, not at this tick.
    shiftLayerTimes(s.layers, pass, double(pass) * 10);
    s.startTime = s.endTime;
    s.endTime += pass;
    if (s.loopNumber < INT16_MAX) ++s.loopNumber;
    // The store is not saved: the shifted times are the schedule's copies.
    finishSceneIfDone(s);
}

void TimeViewModel::shiftLayerTimes(const std::vector<std::shared_ptr<EffectLayerValues>>& layers,
                                    int64_t delta, double loopMs) {
    for (const auto& l : layers) {
        if (!l) continue;
        l->startTime += delta;
        l->endTime += delta;
    }
    m_engine.restartEffectsOfLayers(layers, loopMs);
}

std::optional<int64_t> TimeViewModel::jumpTarget(const SelectedScene& s) const {
    if (!s.scene || s.areaIndex < 0) return std::nullopt;
    const TessaroScene* jump = s.scene->jumpToScene();
    if (!jump) return std::nullopt;
    if (auto name = jump->name(); name && name->empty()) return std::nullopt;
    const auto scenes = m_projectManager.scenesOfArea(size_t(s.areaIndex));
    const auto at = std::find(scenes.begin(), scenes.end(), jump);
    return at == scenes.end() ? 0 : int64_t(at - scenes.begin());
}

void TimeViewModel::jumpToNextScene(const SelectedScene& s) {
    const auto target = jumpTarget(s);
    PlayedScenes* model = playWriteModel();
    if (!target || !model) return;
    model->selectScene(*target, s.areaIndex, false);
    model->reloadArea(s.areaIndex);
}

void TimeViewModel::finishSceneIfDone(SelectedScene& s) {
    if (!playWriteModel() || !s.scene) return;
    const int16_t loops = s.scene->loop();
    // A scene of loop 0 plays until it is deselected by hand.
    if (loops == 0 || s.loopNumber < loops) return;
    auto& model = *playWriteModel();
    model.sceneDeselected = true;
    const SelectedScene finished = s;
    // A scene that jumps to itself starts again: its old run goes first, so
    // its cell stays selected and only one run of it plays.
    const auto target = jumpTarget(finished);
    if (target && *target == finished.sceneIndex) {
        model.deselectScene(finished.sceneIndex, finished.areaIndex);
        jumpToNextScene(finished);
    } else {
        jumpToNextScene(finished);
        model.deselectScene(finished.sceneIndex, finished.areaIndex);
    }
    model.reloadArea(finished.areaIndex);
}

int64_t TimeViewModel::alignSceneToNow(
    const std::vector<std::shared_ptr<EffectLayerValues>>& layers, SelectedScene& s) {
    const int64_t delta = wholePart(timeElapsed) - s.startTime;
    // Its effects start at the tap.
    shiftLayerTimes(layers, delta, 0);
    const int64_t duration = s.endTime - s.startTime;
    s.startTime += delta;
    s.endTime = s.startTime + duration;
    return s.startTime;
}

}  // namespace Plendra
