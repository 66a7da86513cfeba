/*
 * Builds the models a canvas screen works on, wires them together, and makes the screen on
 * request. The models are members that refer to one another, so their declaration order is both
 * the order they are built in and, reversed, the order they are torn down in. A test may change
 * the link slots, add fixtures, and call make() or open(), which hand the models and a set of
 * forwarding callbacks to a new screen. Those callbacks look up the slots in this object at each
 * call, so the object has to stay in place while a screen exists.
 */
#pragma once

#include <memory>

#include "../../Playback/ClockEffectsLog.h"
#include "../../Selection/SceneSettingsRig.h"
#include "../../Store/StoreTestSupport.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Presentation/TipsViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/Channel.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

// The shared models of one canvas screen over a store of its own holding the
// project "Hall"; the screen opens it when made. The screen's links call the
// fixture's `links`, which a test sets (or leaves unset) at any time.
struct CanvasScreenModels {
    // Declared first so that it is destroyed last: the store file lies in this folder, and the
    // project manager that opens it must be gone before the folder is.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    FixtureViewModel viewModel{pm, model, painter};
    // The engine's side: control objects are made once a test has fixtures that take them.
    struct Controls final : FixtureViewControls {
        bool attachControlObject(const TessaroFixture&, int, const TessaroTouchMoveView::Ref&,
                                 TessaroArea*, TessaroArea*) override {
            // With the flag false each request for a control object is refused, so views can exist
            // in the model with no engine side behind them.
            return accept;
        }
        void detachControlObject(const TessaroTouchMoveView&) override {}
        void currentLayerSelection(TessaroTouchMoveView&, bool) override {}
        void lightUp(TessaroTouchMoveView&, bool) override {}
        void refreshAreaCells() override {}
        bool accept = false;
    } controls;
    // Declared after both the view model and the controls, so the registration is released before
    // either of them is destroyed.
    ListenerSlot<FixtureViewControls>::Registration controlsLink = viewModel.attach(controls);
    UndoModel undo;
    PlaybackTest::ClockEffectsLog effects;
    TimeViewModel time{effects, pm};
    TimelineViewModel timeline{effects, pm, time};
    EffectEngine engine{pm};
    SelectionRig::SceneSettingsOf rig{pm, engine};
    // A short name for the settings inside the rig, not a second model; the rig has to be declared
    // above it for the reference to bind to a built object.
    SceneSettingViewModel& sceneSettings = rig.settings;
    ColorMixingViewModel colorMixing{pm};
    TipsViewModel tips;
    FixtureArrangerViewController::Links links = unsetLinks();
    // The last data member, so it is destroyed first, while the models and link slots it was given
    // still exist.
    std::unique_ptr<FixtureArrangerViewController> screen;

    // Makes the project and points the manager at position 0 before any screen exists, because a
    // screen made later opens the project found there.
    CanvasScreenModels() {
        pm.createProject("Hall");
        pm.projectPosition = 0;
    }
    // Two round fixtures of one channel side by side in the current area, stored.
    void addTwoFixtures() {
        // Both fixtures are put in the current area, which must therefore exist before this is
        // called. Each gets one channel of its own.
        for (int i = 0; i < 2; ++i) {
            auto* f = pm.context().insert<TessaroFixture>();
            f->setShape(1);
            f->setSize(2);
            // The first fixture lands at x = 200 and the second at 200 + 100 * 1 = 300, both at y
            // = 300.
            f->setXPosition(float(200 + 100 * i));
            f->setYPosition(300);
            f->addChannelObject(pm.context().insert<Channel>());
            pm.currentArea->addFixturesObject(f);
        }
        pm.saveContext();
        // Set after the save, so on a first call control objects are still refused while the
        // fixtures are being inserted, and accepted from here on.
        controls.accept = true;
    }
    // A screen of its own, the one before gone first (it lets go of the shared callbacks).
    FixtureArrangerViewController& make(CanvasNeighbourViews* neighbours = nullptr) {
        // Assigning alone would not do: the new screen would be built while the old one still
        // lived, and the old destructor would run after the new constructor and could undo its
        // registrations.
        screen.reset();
        screen = std::make_unique<FixtureArrangerViewController>(
            FixtureArrangerViewController::Shared{viewModel, undo, timeline, time, sceneSettings,
                                                  colorMixing, tips, neighbours},
            linksToFixture());
        return *screen;
    }
    // Goes further than make(): it sets the canvas up before showing the window. A test that needs
    // to act between those steps, or wants a hidden screen, calls make() and does the rest itself.
    FixtureArrangerViewController& open(CanvasNeighbourViews* neighbours = nullptr) {
        make(neighbours);
        screen->setUpCanvas();
        screen->show();
        return *screen;
    }

private:
    // None set: the screen's calls do nothing and answer a default.
    static FixtureArrangerViewController::Links unsetLinks() {
        // Designated initializers must follow the declaration order of the struct, so a link added
        // there belongs at the same place in this list and in the one in linksToFixture().
        return {
            .performSegue = nullptr,
            .openLeftMenu = nullptr,
            .startLiveOutput = nullptr,
            .rebuildAreaList = nullptr,
            .playPause = nullptr,
            .endEffectEditing = nullptr,
            .useBasicEffect = nullptr,
            .createLayerForSelectedFixtures = nullptr,
            .insertNewArea = nullptr,
            .changeArea = nullptr,
            .dismissPresented = nullptr,
            .showCalendar = nullptr,
            .sceneSettingIsShown = nullptr,
            .endCalendarEditing = nullptr,
            .areaRows = nullptr,
            .layerRows = nullptr,
            .screens =
                {
                    .setCanUpdateLighting = nullptr,
                    .updateSceneName = nullptr,
                    .selectFirstScene = nullptr,
                    .deselectLayer = nullptr,
                    .reloadLayerTable = nullptr,
                    .stopScheduledEffects = nullptr,
                    .enterPlayWrite = nullptr,
                    .leavePlayWrite = nullptr,
                    .reloadWizardData = nullptr,
                    .currentEffectIsMatrix = nullptr,
                    .areaSelected = nullptr,
                    .reloadLayerEffects = nullptr,
                    .updateColorMix = nullptr,
                    .applyColorMixesToCurrentEffect = nullptr,
                    .setChannelValue = nullptr,
                },
            .cloudHost = std::string(),
            .cloud = CloudVersionAlertModel::Cloud{},
            .updateMatrixImageForZoom = nullptr,
            .notifyImageFrame = nullptr,
            .pinchMatrixImage = nullptr,
        };
    }
    // A callback that calls the fixture's one of the moment, if any.
    template <class R, class... A>
    static std::function<R(A...)> call(std::function<R(A...)>& to) {
        // Captures the slot by reference and tests it at each call, so a test can fill, replace or
        // clear it after the screen is made. An unset slot answers R(): false for a bool, null for
        // a pointer, nothing for void. Arguments declared by value are moved on, and references
        // stay references.
        return [&to](A... a) -> R {
            if (to) return to(std::forward<A>(a)...);
            return R();
        };
    }
    // The wrappers made here are never empty, even over an unset slot, so the screen cannot tell
    // an unset link by testing the callback; it just gets the default answer.
    FixtureArrangerViewController::Links linksToFixture() {
        // References, not copies: call() keeps the address of each slot, and a local copy would be
        // gone once this method returns.
        auto& l = links;
        auto& s = links.screens;
        return {
            .performSegue = call(l.performSegue),
            .openLeftMenu = call(l.openLeftMenu),
            .startLiveOutput = call(l.startLiveOutput),
            .rebuildAreaList = call(l.rebuildAreaList),
            .playPause = call(l.playPause),
            .endEffectEditing = call(l.endEffectEditing),
            .useBasicEffect = call(l.useBasicEffect),
            .createLayerForSelectedFixtures = call(l.createLayerForSelectedFixtures),
            .insertNewArea = call(l.insertNewArea),
            .changeArea = call(l.changeArea),
            .dismissPresented = call(l.dismissPresented),
            .showCalendar = call(l.showCalendar),
            .sceneSettingIsShown = call(l.sceneSettingIsShown),
            .endCalendarEditing = call(l.endCalendarEditing),
            .areaRows = call(l.areaRows),
            .layerRows = call(l.layerRows),
            .screens =
                {
                    .setCanUpdateLighting = call(s.setCanUpdateLighting),
                    .updateSceneName = call(s.updateSceneName),
                    .selectFirstScene = call(s.selectFirstScene),
                    .deselectLayer = call(s.deselectLayer),
                    .reloadLayerTable = call(s.reloadLayerTable),
                    .stopScheduledEffects = call(s.stopScheduledEffects),
                    .enterPlayWrite = call(s.enterPlayWrite),
                    .leavePlayWrite = call(s.leavePlayWrite),
                    .reloadWizardData = call(s.reloadWizardData),
                    .currentEffectIsMatrix = call(s.currentEffectIsMatrix),
                    .areaSelected = call(s.areaSelected),
                    .reloadLayerEffects = call(s.reloadLayerEffects),
                    .updateColorMix = call(s.updateColorMix),
                    .applyColorMixesToCurrentEffect = call(s.applyColorMixesToCurrentEffect),
                    .setChannelValue = call(s.setChannelValue),
                },
            // Read when the screen is made.
            .cloudHost = l.cloudHost,
            .cloud = l.cloud,
            .updateMatrixImageForZoom = call(l.updateMatrixImageForZoom),
            .notifyImageFrame = call(l.notifyImageFrame),
            .pinchMatrixImage = call(l.pinchMatrixImage),
        };
    }
};

}  // namespace Plendra
