#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HardwareLink/NSAShowData.h"
#include "HardwareLink/NSATimer.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "HardwareLink/SceneRules.h"
#include "Playback/EffectLayerValues.h"

namespace Platform {
class DispatchQueue;
class DispatchTimer;
}  // namespace Platform

namespace Plendra {

class EffectEngine;

// Replays the scenes marked for writing, far faster than real time, into 40 ms
// show steps: every scene from t = 0, ⌈length / 40 ms⌉ steps, then hands the
// show data to the writer. Scenes are prepared on the main queue with the
// generation clock suspended; the steps run on the serial queue "nsaTimer",
// driven by the generation clock (`NSATimer`).
class NSADataCreator final : private QorStandAloneManager::Outcome, private NSATimer::Generation {
public:
    using LayerRef = std::shared_ptr<EffectLayerValues>;

    // What the play and write model supplies and hears, attached for its life: the scenes,
    // called on the main queue; the write's result as the writer tells it (its thread); the
    // end of generation, written or not (main queue).
    class ShowSource {
    public:
        // Lifts the scene's layers for generation; answers them.
        virtual std::vector<LayerRef> select(int64_t area, int64_t scene) = 0;
        virtual void release(int64_t area, int64_t scene) = 0;
        virtual SceneSettings settings(int64_t area, int64_t scene) = 0;
        virtual void writeResult(const std::string& title, const std::string& message) = 0;
        virtual void generationEnded() = 0;
        // The writer's question before it erases the previous show first (main queue); the
        // answer goes to the writer's answerEraseFirst.
        virtual void askEraseFirst(const std::string& title, const std::string& message) = 0;

    protected:
        ~ShowSource() = default;
    };

    NSADataCreator(EffectEngine& engine, QorStandAloneManager& writer,
                   std::shared_ptr<Platform::DispatchQueue> mainQueue);
    ~NSADataCreator();
    NSADataCreator(const NSADataCreator&) = delete;
    NSADataCreator& operator=(const NSADataCreator&) = delete;

    static NSADataCreator& shared();
    [[nodiscard]] ListenerSlot<ShowSource>::Registration attach(ShowSource& source) {
        return {m_source, source};
    }

    NSAShowData showData;
    // Live output and the playback clock on (true) or off.
    std::function<void(bool on)> switchTimers;
    // How long a scene may take to load before the write fails.
    std::chrono::milliseconds loadTimeout{5000};
    std::function<void(const std::string&)> logSink;

    // Main queue: starts with the first area's first scene. False, ending at
    // once with the failure alert, when there is nothing to generate.
    bool startGeneration();
    bool generatingNSAData() const { return m_generating.load(); }
    // Called by the writer when the write attempt has ended.
    void endGeneration() override;

    // The generation clock: the show time of the step being computed, the steps taken.
    const NSATimer& nsaTimer() const { return m_nsaTimer; }
    // Live output and the playback clock run, as last switched.
    bool dmxTimersOn() const { return m_dmxTimersOn.load(); }

private:
    void writeResult(const std::string& title, const std::string& message) override;
    void askEraseFirst(const std::string& title, const std::string& message) override;
    void log(const std::string& line) const;
    void startArea();
    void startSceneGeneration();
    void loadSceneForGeneration();
    void checkLoaded(std::chrono::steady_clock::time_point deadline);
    void sceneLoaded();
    // The clock of the step being computed, the one the engine's effects follow meanwhile.
    void setTime(double ms);
    // One step of the scene at show time t (ms).
    NSATimer::Step generationStep(double t) override;
    // Keeps the values the step's frame wrote.
    void recordStep();
    void finishSceneGeneration() override;
    void addProgress(double points) override { m_writer.addProgress(points); }
    void storeGeneratedScene();
    void advanceToNextArea();
    void updateTimers(bool on);
    // Generation over: the show data goes, and the play and write screen comes back.
    void resetGeneration();
    void returnToPlayAndWriteScreen();
    void fail(const std::string& why);
    bool allLayersLoaded() const;

    EffectEngine& m_engine;
    QorStandAloneManager& m_writer;
    ListenerSlot<ShowSource> m_source;
    ListenerSlot<Outcome>::Registration m_outcome;
    std::shared_ptr<Platform::DispatchQueue> m_main;
    std::unique_ptr<Platform::DispatchTimer> m_loadRetry;
    std::atomic<bool> m_generating{false};
    std::atomic<bool> m_stepping{false};
    std::atomic<bool> m_dmxTimersOn{true};
    // The generation clock's reading at every scene's start (ms).
    double m_origin = 0;
    // Generation state: the main queue and "nsaTimer" take turns with it, the
    // clock suspended while the main queue has it.
    size_t m_areaIndex = 0, m_sceneIndex = 0;
    NSAArea::Ref m_currentShowArea;
    NSAScene::Ref m_currentShowScene;
    std::vector<LayerRef> m_layers;
    double m_currentSceneEndTime = 0;
    std::vector<NSAScene::Step> m_nsaStepArray;
    // Last: its ticks stop before the state they step goes.
    NSATimer m_nsaTimer{*this};
};

}  // namespace Plendra
