#include "Canvas/FixtureViewEngineLinks.h"

#include "Canvas/FixtureViewModel.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

namespace {

EffectArea effectAreaOf(const TessaroArea* area) {
    return area ? EffectArea(EffectArea(), static_cast<const void*>(area)) : EffectArea();
}

}  // namespace

void linkFixtureViewsToEngine(FixtureViewModel& viewModel, EffectEngine& engine,
                              const TessaroFileManager& files) {
    auto& links = viewModel.links;
    links.attachControlObject = [&engine, &files](const TessaroFixture& fixture, int offset,
                                                  const TessaroTouchMoveView::Ref& view,
                                                  TessaroArea* area, TessaroArea* firstArea) {
        auto control = files.makeLibraryFixture(fixture, int16_t(offset));
        if (!control) return false;
        EffectManager& manager = engine.manager();
        manager.setSdkFixture(view, control);
        manager.addFixturesToPlayWriteArea(effectAreaOf(area), {control});
        if (firstArea) manager.addFixturesToPlayWriteArea(effectAreaOf(firstArea), {control});
        return true;
    };
    links.detachControlObject = [&engine](const TessaroTouchMoveView& view) {
        EffectManager& manager = engine.manager();
        auto control = manager.sdkFixtureOfView(&view);
        manager.removeSdkFixture(&view);
        if (!control) return;
        std::vector<EffectArea> areas;
        for (const auto& [area, list] : manager.areaPlayWriteFixtures) areas.push_back(area);
        for (const auto& area : areas) manager.removeFixturesFromPlayWriteArea(area, {control});
    };
    links.currentLayerSelection = [&engine](TessaroTouchMoveView& view, bool selected) {
        if (selected)
            engine.manager().addFixtureToCurrentLayer(view);
        else
            engine.manager().removeFixtureFromCurrentLayer(view);
    };
}

}  // namespace Plendra
