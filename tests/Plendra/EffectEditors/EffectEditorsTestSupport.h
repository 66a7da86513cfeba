#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "Effects/EffectFactory.h"
#include "Plendra/Effects/EffectTestSupport.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace PlendraTest {

// An effect that records the parameters it is given, in order.
class RecordingEffect : public ColorEffect {
public:
    using ColorEffect::ColorEffect;
    void setParameter(EffectParameterName name, int value) override {
        calls.emplace_back(name, value);
        ColorEffect::setParameter(name, value);
    }
    std::vector<std::pair<EffectParameterName, int>> calls;
};

// A parameter page, attached while it exists, counting the model's reloads.
struct CountedParameterReloads : EffectParameterEditorViewModel::Listener {
    explicit CountedParameterReloads(EffectParameterEditorViewModel& model)
        : link(model.attach(*this)) {}
    void reloadCollectionViewClosure() override { ++count; }
    int count = 0;
    ListenerSlot<EffectParameterEditorViewModel::Listener>::Registration link;
};

// An engine bound to a store of its own with one area and scene, stored fixtures
// with canvas views the tests select, and no scene chosen for playing.
class EditorTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        area = pm.context().insert<TessaroArea>();
        scene = pm.context().insert<TessaroScene>();
        area->addScenesObject(scene);
        pm.currentAreas = {area};
        pm.currentArea = area;
        pm.currentScene = scene;
        pm.saveContext();
    }

    struct Placed {
        TessaroTouchMoveView::Ref view;
        TessaroFixture* stored;
    };
    Placed storedFixture(TessaroArea* in, const std::string& name) {
        auto* stored = pm.context().insert<TessaroFixture>();
        stored->setRows(1);
        stored->setColumns(1);
        stored->setName(name);
        if (in) in->addFixturesObject(stored);
        auto view = TessaroTouchMoveView::make();
        engine->fixtureModel.fixturesDictionary.push_back(
            {view, std::shared_ptr<void>(std::shared_ptr<void>(), stored)});
        return {view, stored};
    }

    FakePlayedScenes playWrite;
    TessaroArea* area = nullptr;
    TessaroScene* scene = nullptr;
};

// The same with a stored layer of type 2 current and open in the effect editor.
class LayerEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        layer = pm.context().insert<TessaroLayer>();
        layer->setType(2);
        layer->setEndTime(500);
        area->addLayersObject(layer);
        scene->addLayersObject(layer);
        pm.saveContext();
        pm.setCurrentLayer(layer);
        manager().currentEffect = makeEffect(*engine, 2);
        colors = std::make_unique<EffectColorViewModel>(&pm, engine.get());
        parameters = std::make_unique<EffectParameterEditorViewModel>(*engine, &pm);
        editor =
            std::make_unique<EffectEditorViewModel>(*engine, pm, *colors, *parameters, playWrite);
    }
    void TearDown() override {
        editor.reset();
        EditorTest::TearDown();
    }

    TessaroLayer* layer = nullptr;
    std::unique_ptr<EffectColorViewModel> colors;
    std::unique_ptr<EffectParameterEditorViewModel> parameters;
    std::unique_ptr<EffectEditorViewModel> editor;
};

}  // namespace PlendraTest
