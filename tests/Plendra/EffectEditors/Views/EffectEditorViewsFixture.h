/*
 * Builds the complete effect editor, from a stored layer up to the panel, for the tests that
 * derive from or use this fixture. SetUp goes from the bottom up: it stores the layer and its
 * colour steps, makes the matching effect current, creates the view models and last the panel,
 * which is handed references to them. TearDown goes the other way, since panel and models must not
 * outlive what they refer to.
 */
#pragma once

#include <memory>

#include "Controls/NotificationHelper.h"
#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "Effects/EffectFactory.h"
#include "Effects/EffectManager.h"
#include "Plendra/EffectEditors/EffectEditorsTestSupport.h"
#include "Presentation/Views/Presenter.h"
#include "Store/ColorMixingViewModel.h"
#include "support/QtTestApplication.h"

namespace PlendraTest {

// The editor panel on a stored chaser layer with two colour steps, opened as the
// effects engine opens a layer for editing.
class EditorPanelTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        QtTestApplication::shared();
        layer = pm.context().insert<TessaroLayer>();
        layer->setType(2);
        layer->setEndTime(6150);
        area->addLayersObject(layer);
        scene->addLayersObject(layer);
        pm.setCurrentLayer(layer);
        for (const ColorMix& step : {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 0, 255)}) {
            pm.addColorMixToCurrentLayer(step);
            // The step just added is the last one, so its index is the size less one.
            pm.updateColorMix(step, pm.colorMixesOfCurrentLayer().size() - 1);
        }
        // Saved before a test starts editing, because this is the state that Cancel returns to.
        pm.saveContext();
        // The same type number as the layer's, so that effect and layer agree.
        manager().currentEffect = makeEffect(*engine, 2);
        colors = std::make_unique<EffectColorViewModel>(&pm, engine.get());
        parameters = std::make_unique<EffectParameterEditorViewModel>(*engine, &pm);
        editor =
            std::make_unique<EffectEditorViewModel>(*engine, pm, *colors, *parameters, playWrite);
        speedTime = std::make_unique<EffectSpeedTimeViewModel>(*engine, pm);
        colors->reloadColorCells();
        speedTime->fill({EffectParameterName::Time, EffectParameterName::Speed});
        panel = std::make_unique<EffectEditorViewController>(EffectEditorViewController::Models{
            *engine, *editor, *colors, *parameters, *speedTime, mixing, presenter, notifications});
    }
    void TearDown() override {
        // A test may have reset the panel already; resetting an empty pointer does nothing.
        panel.reset();
        speedTime.reset();  // before the engine it is attached to
        EditorTest::TearDown();
    }

    TessaroLayer* layer = nullptr;
    // Built with the fixture, before SetUp runs; pm belongs to the base class and so exists by
    // then.
    ColorMixingViewModel mixing{pm};
    Presenter presenter{nullptr, nullptr};
    std::unique_ptr<EffectColorViewModel> colors;
    std::unique_ptr<EffectParameterEditorViewModel> parameters;
    std::unique_ptr<EffectEditorViewModel> editor;
    std::unique_ptr<EffectSpeedTimeViewModel> speedTime;
    NotificationHelper notifications;
    std::unique_ptr<EffectEditorViewController> panel;
};

}  // namespace PlendraTest
