#include "HardwareLink/NSATimer.h"

#include <chrono>

#include "HardwareLink/NSAShowData.h"
#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"

namespace Plendra {

namespace {

// How long a tick keeps making steps.
constexpr auto kSlice = std::chrono::milliseconds(5);

}  // namespace

NSATimer::NSATimer(Generation& generation)
    : queue(Platform::DispatchQueue::makeSerial("nsaTimer")),
      timeStep(NSAShowData::kStepMs),
      m_generation(generation) {}

NSATimer::~NSATimer() {
    if (timer) timer->cancel();
    queue->sync([] {});
}

void NSATimer::start(int64_t stepRateRatio) {
    timer = std::make_unique<Platform::DispatchTimer>(queue, [this] { tick(); });
    timer->suspend();
    timer->scheduleRepeating(std::chrono::microseconds(100), std::chrono::microseconds(0));
    timeStep = double(stepRateRatio) * timeStep;
}

void NSATimer::suspend() {
    if (timer) timer->suspend();
}

void NSATimer::resume() {
    if (timer) timer->resume();
}

void NSATimer::tick() {
    // Steps one after the other for a slice of time a tick, not one a tick: the timer's period
    // would otherwise bound how fast a show is made. Between slices the queue is free for
    // whatever ends generation.
    const auto until = std::chrono::steady_clock::now() + kSlice;
    while (stepOnce() && std::chrono::steady_clock::now() < until) {
    }
}

bool NSATimer::stepOnce() {
    const double t = stepCounter * timeStep;
    currentTime = t;
    switch (m_generation.generationStep(t)) {
        case Step::Stopped:
            return false;
        case Step::Finished:
            // The scene's last tick counts towards the progress too; the next scene starts
            // again at 0.
            m_generation.addProgress(progressIncrement);
            m_generation.finishSceneGeneration();
            return false;
        case Step::Stepped:
            break;
    }
    stepCounter += 1;
    m_generation.addProgress(progressIncrement);
    return true;
}

}  // namespace Plendra
