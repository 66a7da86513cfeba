/*
 * Gives computed-show tests a model specification that answers from plain public fields, and
 * helpers that fill and free shows. A test changes the fields, then lets the code under test query
 * the specification, which reads them afresh on each call. Shows held by CsaShowPtr are released
 * together with their contents.
 */
#pragma once

#include <memory>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"

// A computed-generation model whose limits a test sets.
struct TestCsaSpecification : virtual Qor_CsaSpecification {
    StandAloneType getStandAloneType() const override { return StandAloneCsa; }
    uint64_t getMaxShowSize() const override { return memory; }
    uint32_t getMaxSceneCount() const override { return scenes; }
    uint32_t getMaxTimeTriggerCount() const override { return timeTriggers; }
    uint32_t getMaxChannelCount() const override { return channels; }
    uint32_t getMaxPortTriggerCount() const override { return 0xFF; }
    Endianness getEndianness() const override { return order; }
    // Every successful call allocates a new index sized by the current scene limit. makesIndex is
    // looked at first, so when it is off the result is null whatever fromOne says.
    Qor_SceneIndex* createSceneIndex() const override {
        if (!makesIndex) return nullptr;
        if (fromOne) return new Qor_SimpleSceneIndex(scenes);
        return new Qor_SimplestSceneIndex(scenes);
    }
    bool supportEraseShow() const override { return erases; }
    uint32_t getCsaVersion() const override { return version; }
    ShowVersion getShowVersionNeedByDevice() const override {
        // A nonzero need wins. Otherwise layout 3 gives 256 + 3 = 259, layout 2 gives 258, and
        // other layouts give 0.
        if (need) return ShowVersion(need);
        return version == 2 || version == 3 ? ShowVersion(256 + version) : ShowVersion(0);
    }
    bool hasBlackOutScene() const override { return blackout; }
    bool canMemoriseLastPlayedScene() const override { return lastPlayed; }

    uint32_t version = 3;
    Endianness order = Qor_LittleEndian;
    uint64_t memory = 1u << 20;
    uint32_t scenes = 100, timeTriggers = 8, channels = 512;
    bool fromOne = true, blackout = false, makesIndex = true, lastPlayed = false, erases = true;
    int32_t need = 0;  // a show version other than the layout's
};

struct ShowDeleter {
    void operator()(Qor_CsaShow* show) const {
        // The contents have to go first, while the show that leads to them still exists.
        show->deleteAndCleanContents();
        delete show;
    }
};
using CsaShowPtr = std::unique_ptr<Qor_CsaShow, ShowDeleter>;

// Channel values follow from the position: scene 2, step 1, channel 3 gets 2 * 16 + 1 + 3 = 36.
// They wrap at 256, so scene 16 starts at 0 again like scene 0. The scene is attached only after
// its steps are complete.
inline Qor_CsaScene* addScene(Qor_CsaShow& show, unsigned index, unsigned steps = 1,
                              uint32_t fade = 0, uint32_t wait = 40) {
    auto* scene = new Qor_CsaScene(&show);
    for (unsigned s = 0; s < steps; ++s) {
        auto* step = new Qor_CsaStep(&show);
        step->setFadeTime(fade);
        step->setWaitTime(wait);
        for (unsigned c = 0; c < show.getChannelsCount(); ++c)
            step->setValue(c, uint8_t(index * 16 + s + c));
        scene->addStep(step);
    }
    show.setScene(index, scene);
    return scene;
}
