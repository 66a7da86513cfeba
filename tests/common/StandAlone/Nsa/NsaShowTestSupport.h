/*
 * Supplies the NSA tests with a device specification whose limits can be set, a rule support that
 * keeps plain records behind the library's rule pointers, and owning pointers and a step builder
 * for shows and scenes. While a FakeTcaSupport object lives it is the installed rule support, and
 * the rules it makes have meaning to that class alone. The deleters clean a show or scene before
 * freeing it.
 */
#pragma once

#include <memory>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"
#include "common/StandAlone/ShowTestHelpers.h"
#include "support/PlainNsaSpecification.h"

// A device specification with settable limits and the checks a plain device makes.
class FakeNsaSpecification : public PlainNsaSpecification {
public:
    uint32_t maxChannels = 512;
    uint32_t maxScenes = 1000;
    uint32_t maxZones = 8;
    uint32_t extraProgress = 0;
    ShowVersion version = ShowVersion_Nsa;

    ShowVersion getShowVersionNeedByDevice() const override { return version; }
    Qor_SceneIndex* createSceneIndex() const override {
        return new Qor_SimplestSceneIndex(maxScenes);
    }
    uint32_t getMaxChannelCount() const override { return maxChannels; }
    uint32_t getShowDeviceSpecificFilesProgress(const Qor_NsaShow*) const override {
        return extraProgress;
    }
    // The first rule broken sets the last error and ends the check, so the order decides which
    // code a show that breaks several rules reports. Limits are inclusive: at the default, 512
    // channels pass and 513 fail. An unset merge mode is refused from two zones on; a single zone
    // has nothing to merge.
    bool checkNsaShow(const Qor_NsaShow& show) const override {
        if (show.getSceneCount() == 0) return fail(Qor_Error_Qor_EmptyShow, "");
        if (show.getChannelsCount() == 0)
            return fail(Qor_Error_Qor_EmptyShow, "Show must contain at least one channel");
        if (show.getSceneCount() > maxScenes) return fail(Qor_Error_Qor_TooManyScenes, "");
        if (show.getChannelsCount() > maxChannels)
            return fail(Qor_Error_Qor_CsaTooManyChannels, "");
        if (show.getZonesCount() == 0)
            return fail(Qor_Error_Qor_InvalidShow, "Show must contain at least one zone");
        if (show.getZonesCount() > maxZones) return fail(Qor_Error_Qor_TooManyAreas, "");
        if (show.getZonesMergeMode() == ZonesMerge_Na && show.getZonesCount() > 1)
            return fail(Qor_Error_InvalidArgument,
                        "ZonesMergeMode is not set with multi zones show");
        return checkTcaVector(show);
    }

private:
    static bool fail(Qor_ErrorCode code, const char* message) {
        Qor_Object::setErrorD(code, message);
        return false;
    }
};

// Rules as the show sees them: a family, the scenes they name and their encoded bytes.
struct FakeRule {
    unsigned family = 0;
    std::vector<uint32_t> scenes;
    std::vector<unsigned char> bytes;
};

class FakeTcaSupport : public Qor_NsaTcaSupport {
public:
    // Puts back what was installed before: the library's own rules, when they are linked.
    FakeTcaSupport() : _previous(&get()) { install(this); }
    // Supports nest like a stack: objects alive at the same time must go in the reverse order of
    // their making, or a later destructor installs one that is already gone.
    ~FakeTcaSupport() override { install(_previous); }

    // The result points to a FakeRule, never to a real Qor_NsaTca, so it must be read and freed
    // through this class. deleteTca casts it back first; deleting the pointer as it stands would
    // treat it as another type.
    static Qor_NsaTca* make(unsigned family, std::vector<unsigned char> bytes = {},
                            std::vector<uint32_t> scenes = {}) {
        return reinterpret_cast<Qor_NsaTca*>(
            new FakeRule{family, std::move(scenes), std::move(bytes)});
    }
    static FakeRule* rule(const Qor_NsaTca* tca) {
        return reinterpret_cast<FakeRule*>(const_cast<Qor_NsaTca*>(tca));
    }
    bool exportToByteArray(Qor_NsaTca* tca, std::vector<unsigned char>& bytes) override {
        // Appends, so bytes already in the buffer stay in front.
        bytes.insert(bytes.end(), rule(tca)->bytes.begin(), rule(tca)->bytes.end());
        return true;
    }
    unsigned getTriggerFamily(const Qor_NsaTca* tca) override { return rule(tca)->family; }
    void deleteTca(Qor_NsaTca* tca) override { delete rule(tca); }
    std::vector<uint32_t> getSceneReferences(const Qor_NsaTca* tca) override {
        return rule(tca)->scenes;
    }
    void setSceneReferences(Qor_NsaTca* tca, const std::vector<uint32_t>& scenes) override {
        rule(tca)->scenes = scenes;
    }
    // Rules whose family is 9 are refused by every device.
    bool checkTca(const Qor_NsaTca* tca, const Qor_NsaTcaSpecification*) override {
        if (rule(tca)->family != 9) return true;
        Qor_Object::setErrorD(Qor_Error_Qor_InvalidShow, "refused rule");
        return false;
    }

private:
    Qor_NsaTcaSupport* _previous;
};

// Cleans and deletes a filled show at the end of a test.
struct ShowDeleter {
    void operator()(Qor_NsaShow* show) const {
        show->deleteAndCleanContents();
        delete show;
    }
};
using ShowPtr = std::unique_ptr<Qor_NsaShow, ShowDeleter>;

// For scenes that were not handed to a show with setScene. The scene still refers to its show, so
// the show must outlive this pointer.
struct SceneDeleter {
    void operator()(Qor_NsaScene* scene) const {
        scene->deleteAndCleanContents();
        delete scene;
    }
};
using ScenePtr = std::unique_ptr<Qor_NsaScene, SceneDeleter>;

// The scene takes over the step; the returned pointer is for looking at it and must not be
// deleted. Channels past the end of the list are not set.
inline Qor_NsaStep* addTestStep(Qor_NsaScene& scene, uint32_t fade, uint32_t wait,
                                std::vector<unsigned char> values = {}) {
    auto* step = new Qor_NsaStep(scene.getShow());
    step->setFadeTime(fade);
    step->setWaitTime(wait);
    for (size_t c = 0; c < values.size(); ++c) step->setValue(c, values[c]);
    scene.addNsaStep(step);
    return step;
}
