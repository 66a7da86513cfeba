#pragma once

#include <memory>

#include "EffectEditors/EffectEditorModels.h"
#include "Effects/EffectFactory.h"
#include "Effects/EffectManager.h"
#include "Ground/EffectType.h"
#include "Plendra/EffectEditors/EffectEditorsTestSupport.h"
#include "Selection/LayerSelectorViewModel.h"
#include "support/QtTestApplication.h"

namespace PlendraTest {

// The editor's models made as the app makes them, over a stored layer that the
// engine opens for editing.
class EditorPagesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        QtTestApplication::shared();
        layers = LayerSelectorViewModel::make(pm, *engine, playWrite);
        models = std::make_unique<EffectEditorModels>(*engine, pm, *layers, playWrite);
        layer = pm.context().insert<TessaroLayer>();
        area->addLayersObject(layer);
        scene->addLayersObject(layer);
        pm.setCurrentLayer(layer);
    }
    void TearDown() override {
        models.reset();
        EditorTest::TearDown();
    }
    // A layer of the type with `steps` colour steps, opened for editing.
    void open(EffectType type, std::vector<ColorMix> steps = {ColorMix::rgb(255, 0, 0)}) {
        layer->setType(EffectTypes::storedIndex(type));
        while (!pm.colorMixesOfCurrentLayer().empty()) pm.removeColorMix(0);
        for (const auto& step : steps) {
            pm.addColorMixToCurrentLayer(step);
            pm.updateColorMix(step, pm.colorMixesOfCurrentLayer().size() - 1);
        }
        manager().currentEffect = makeEffect(*engine, EffectTypes::storedIndex(type));
        pm.saveContext();  // opening rolls back what is not saved
        manager().editLayerEffect(layer->type(), layer->position());
        // As an opener does: page 0 rebuilds the steps and reloads the parameters.
        models->editor.setIndexViewIsShowing(0);
    }

    std::shared_ptr<LayerSelectorViewModel> layers;
    std::unique_ptr<EffectEditorModels> models;
    TessaroLayer* layer = nullptr;
};

}  // namespace PlendraTest
