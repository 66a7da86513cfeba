#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Platform {
class DispatchQueue;
class DispatchTimer;
}  // namespace Platform

namespace Plendra {

// The show generation's clock: a 100 µs timer on the serial queue "nsaTimer", created
// suspended, whose ticks each run show steps of `timeStep` ms of show time one after the
// other, adding `progressIncrement` to the writer's progress for each.
class NSATimer {
public:
    enum class Step { Stepped, Finished, Stopped };
    // What a tick drives, on the timer's queue.
    class Generation {
    public:
        // The step at show time t (ms): recorded, the scene's end reached (nothing recorded),
        // or no stepping any more.
        virtual Step generationStep(double t) = 0;
        virtual void finishSceneGeneration() = 0;
        virtual void addProgress(double points) = 0;

    protected:
        ~Generation() = default;
    };

    explicit NSATimer(Generation& generation);
    ~NSATimer();  // cancels, and waits for a tick under way
    NSATimer(const NSATimer&) = delete;
    NSATimer& operator=(const NSATimer&) = delete;

    const std::shared_ptr<Platform::DispatchQueue> queue;
    std::unique_ptr<Platform::DispatchTimer> timer;
    double timeStep;
    // Steps recorded since the scene's generation began.
    double stepCounter = 0;
    // The show time of the last step, `stepCounter` × `timeStep`.
    std::atomic<double> currentTime{0};
    double progressIncrement = 0;

    // Makes the timer, suspended; `stepRateRatio` steps recorded per computed one.
    void start(int64_t stepRateRatio);
    void suspend();
    void resume();
    void tick();

private:
    // One step and its progress; false once the scene is over or stepping stopped.
    bool stepOnce();
    Generation& m_generation;
};

}  // namespace Plendra
