#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/PlayMode.h"
#include "Playback/ClockDisplay.h"

namespace Platform {
class DispatchQueue;
class DispatchTimer;
}  // namespace Platform

namespace Plendra {

class ClockEffects;
class PlayedScenes;
class ProjectManager;
class SelectedScene;
struct EffectLayerValues;

// The one playback clock of every preview. Its position counts hundredths of a
// second from the wall clock, never by adding up ticks, so late ticks never
// make it drift. It steers the engine's running effects and reads the scene's
// length from the store.
class TimeViewModel {
public:
    // Seconds on a clock that only runs forward (the monotonic one unless set): setting the
    // date while a scene plays must not move its position. At least hundredth-of-a-second
    // resolution.
    using WallClock = std::function<double()>;
    static constexpr double tickSeconds = 0.03;
    static constexpr const char* defaultHoursMinAndSeconds = "00:00:00";
    static constexpr const char* defaultCentiSeconds = ".00";

    TimeViewModel(ClockEffects& engine, ProjectManager& projectManager);
    ~TimeViewModel();
    TimeViewModel(const TimeViewModel&) = delete;
    TimeViewModel& operator=(const TimeViewModel&) = delete;

    std::atomic<PlayMode> playMode{PlayMode::STOPPED};
    PlayMode previousPlayMode = PlayMode::PAUSED;
    double timeElapsed = 0;  // hundredths of a second
    double pausedTime = 0;
    double effectStartTime = 0;  // wallClock × 100 at the start of the run
    std::string playPauseImageName = "play";
    std::string timePart1;
    std::string timePart2;
    std::string timePart3 = "/ 00:00";

    // What shows the clock, while it lives; the one attached last is told.
    [[nodiscard]] ListenerSlot<ClockDisplay>::Registration attach(ClockDisplay& display) {
        return {m_displays, display};
    }
    void updatePlayPauseImage() const {
        if (ClockDisplay* display = m_displays.get()) display->updatePlayPauseImage();
    }
    void updatePlayTime() const {
        if (ClockDisplay* display = m_displays.get()) display->updatePlayTime();
    }
    // The timeline's time cursor while one is shown.
    class PlayHead {
    public:
        // Moves the cursor to the clock's position.
        virtual void updateHeadTimeView() = 0;

    protected:
        ~PlayHead() = default;
    };
    [[nodiscard]] ListenerSlot<PlayHead>::Registration attach(PlayHead& head) {
        return {m_playHeads, head};
    }
    void updateHeadTimeView() const {
        if (auto* h = m_playHeads.get()) h->updateHeadTimeView();
    }

    // Called as `if (clock.startUpdateTimer) clock.startUpdateTimer(resume)`.
    struct StartTimer {
        TimeViewModel* clock;
        explicit operator bool() const { return clock != nullptr; }
        void operator()(bool resume) const;
    };
    StartTimer startUpdateTimer{this};

    WallClock wallClock;
    // Where the ticks run; the app's main queue unless set before the first start.
    std::shared_ptr<Platform::DispatchQueue> timerQueue;
    // Set by the show generation while it runs: no timer runs meanwhile.
    std::atomic<bool> generatingShowData{false};

    // The entry actions of the current mode.
    void applyPlayMode();
    // One tick.
    void updateTime();
    // The position a tick would read now (hundredths): what a scene tapped now starts at.
    double positionNow() const;
    void moveToTime(double position);
    // Back to zero; plays on from zero when playing.
    void stopPlayback();
    void startTimer(bool resume);
    void invalidateTimer();
    bool isTimerRunning() const;
    void updateTotalTimeParts();
    void updateTimeParts();
    void resetTimeParts();

    // The largest end time of the current layers, 0 without any.
    int64_t latestEndTime() const;

    // The play-and-write screen's tick: every selected scene whose pass has
    // ended plays again, or hands over to its jump-to scene once its loops are
    // used up. The scenes' layers are the schedule's copies: the store keeps
    // its times.
    void loopSelectedScenes();
    void advanceSceneLoop(SelectedScene& scene);
    void finishSceneIfDone(SelectedScene& scene);
    void jumpToNextScene(const SelectedScene& scene);
    // Restarts a playing scene at the clock's position; answers its new start.
    int64_t alignSceneToNow(const std::vector<std::shared_ptr<EffectLayerValues>>& layers,
                            SelectedScene& scene);

private:
    // The play-and-write model whose selected scenes loop: the newest living one; one made
    // for a while hands back to the one before it.
    friend class PlayedScenes;
    ListenerSlot<PlayedScenes> m_playWriteModels;
    ListenerSlot<ClockDisplay> m_displays;
    ListenerSlot<PlayHead> m_playHeads;
    PlayedScenes* playWriteModel() const { return m_playWriteModels.get(); }

    double nowHundredths() const;
    bool generating() const { return generatingShowData.load(); }
    void restartEffectsStartingAtZero();
    // The clock's texts; then the play-and-write screen loops its scenes, any other screen
    // stops (or plays again from zero) past the last layer's end.
    void updateTimeTexts();
    bool playAndWriteScreen() const;
    // The play and write screen loops its scenes; elsewhere a scene played to its end
    // starts again from zero.
    void checkSceneEnd();
    void stopAtTheEnd();
    void setScenePosition(double position);
    void shiftLayerTimes(const std::vector<std::shared_ptr<EffectLayerValues>>& layers,
                         int64_t delta, double loopMs);
    // Where a finished scene jumps to in its area, if anywhere.
    std::optional<int64_t> jumpTarget(const SelectedScene& scene) const;

    std::unique_ptr<Platform::DispatchTimer> m_timer;
    ClockEffects& m_engine;
    ProjectManager& m_projectManager;
};

}  // namespace Plendra
