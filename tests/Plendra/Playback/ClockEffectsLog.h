/*
 * Records the calls that the clock and the timeline make on their effects, so a test can compare
 * the whole sequence with an expected list. Most calls add one entry to a shared list, and a few
 * also keep an argument for a separate check. Nothing is played.
 */
#pragma once

#include <string>
#include <vector>

#include "Playback/ClockEffects.h"

namespace PlaybackTest {

// The engine's side of the clock and the timeline, keeping what it was asked in order.
class ClockEffectsLog : public Plendra::ClockEffects {
public:
    // Grows until a test clears it, so a test that checks one step alone empties it first.
    std::vector<std::string> calls;
    double scenePosition = -1;
    bool playAndWrite = false;
    // Starts at -1, a value no real loop length has, so a restart that never came can be told from
    // one with length 0.
    double restartLoopMs = -1;
    const void* retimedLayer = nullptr;

    void setScenePosition(double position) override {
        scenePosition = position;
        calls.push_back("scene position");
    }
    // Answers from the flag a test sets and adds no entry, so asking does not disturb the expected
    // sequence.
    bool playAndWriteScreenShown() const override { return playAndWrite; }
    void seekScheduledEffects() override { calls.push_back("seek"); }
    void setEffectsRefreshPending() override { calls.push_back("refresh"); }
    void advanceRunningEffects() override { calls.push_back("advance"); }
    void startScheduledEffects() override { calls.push_back("start scheduled"); }
    void restartEffectsStartingAtZero() override { calls.push_back("restart at zero"); }
    void restartEffectsOfLayers(const Layers&, double loopMs) override {
        calls.push_back("restart layers");
        restartLoopMs = loopMs;
    }
    void positionRunningEffects(double) override { calls.push_back("position"); }
    // Keeps only which layer was retimed; the times and the last value are ignored and have to be
    // checked on the layer.
    void retimeRunningLayer(const void* storedLayer, int64_t, int64_t, float) override {
        calls.push_back("retime");
        retimedLayer = storedLayer;
    }
    // The value becomes part of the entry, so 50 is logged as "parameter 50" and order and value
    // are checked together.
    void setCurrentEffectParameter(Plendra::EffectParameterName, int value) override {
        calls.push_back("parameter " + std::to_string(value));
    }
    void refadeRunningLayers(const void*, int64_t fadeIn, int64_t fadeOut) override {
        calls.push_back("fades " + std::to_string(fadeIn) + " " + std::to_string(fadeOut));
    }
};

}  // namespace PlaybackTest
