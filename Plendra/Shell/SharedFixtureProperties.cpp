/*
 * Builds the callbacks through which the fixture property model reaches the canvas, its effects
 * and the area list, and hands out the process's one such model. The callbacks hold the engine,
 * the area model and the light-up model by reference, so these must outlive the model that uses
 * them. Moving fixtures between areas is the one callback with steps of its own: it groups the
 * cells by the area they leave before it calls the effect manager.
 */
#include "Shell/SharedFixtureProperties.h"

#include <unordered_map>
#include <vector>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "Ground/ShellSettings.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/StoredFixtureViews.h"

namespace Plendra {

namespace {

// The area is passed on by its address alone; a null area gives the default EffectArea.
EffectArea effectAreaOf(const TessaroArea* area) {
    return area ? EffectArea(EffectArea(), static_cast<const void*>(area)) : EffectArea();
}

// Each area's list is gone over once for all the cells leaving it, and the target's grows
// once, in the order the cells were moved. No cell moves into the area it leaves.
void moveEffectFixtures(EffectManager& manager,
                        const std::vector<FixturePropertyViewModel::EffectMove>& moves,
                        TessaroArea* to) {
    // Keeps the areas in the order they are first met, which the unordered map below would lose,
    // so the removals follow the order of the moves.
    std::vector<TessaroArea*> sources;
    std::unordered_map<TessaroArea*, std::vector<EffectManager::FixtureRef>> leaving;
    std::vector<EffectManager::FixtureRef> arriving;
    for (const auto& [view, from] : moves) {
        if (!view) continue;
        for (const auto& cell : view->effectViews()) {
            auto control = manager.sdkFixtureOfView(cell.get());
            // A cell without a library fixture is left out of both lists.
            if (!control) continue;
            // Inserts an empty list only for an area not met before. Moves out of A, B and A again
            // give the sources A, B, with the cells of both A views in A's one list.
            auto [at, fresh] = leaving.try_emplace(from);
            if (fresh) sources.push_back(from);
            // Copied here, because the last use below moves the reference away.
            at->second.push_back(control);
            arriving.push_back(std::move(control));
        }
    }
    // The cells leave their old areas before the new one takes them.
    for (auto* from : sources)
        manager.removeFixturesFromPlayWriteArea(effectAreaOf(from), leaving[from]);
    if (!arriving.empty()) manager.addFixturesToPlayWriteArea(effectAreaOf(to), arriving);
}

}  // namespace

// The idiom is reduced to a yes or no when the callbacks are made: whatever is not Phone counts as
// a tablet.
FixturePropertyViewModel::Neighbours fixturePropertyNeighbours(EffectEngine& engine,
                                                               AreaSelectorViewModel& areas,
                                                               LightUpFixtureModel& lightUp,
                                                               Idiom idiom) {
    using Selected = FixturePropertyViewModel::Selected;
    FixtureModel& model = engine.fixtureModel;
    return {
        .selectedFixtures =
            [&model] {
                return storedFixtureViews<Selected>(
                    model, FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model));
            },
        .allFixtures = [&model] { return storedFixtureViews<Selected>(model, model.views()); },
        .redraw = [&engine] { engine.fixturePainter.updateFixturesImage(false); },
        .moveEffectFixtures =
            [&engine](const std::vector<FixturePropertyViewModel::EffectMove>& moves,
                      TessaroArea* to) { moveEffectFixtures(engine.manager(), moves, to); },
        .lightUp =
            [&engine, &lightUp](const TessaroTouchMoveView::Ref& view) {
                if (view) lightUpFixtureView(lightUp, *view, true);
            },
        .libraryFixtureOf =
            [&engine](const TessaroTouchMoveView& v) {
                return engine.manager().sdkFixtureOfView(&v);
            },
        .refreshAreaCells = [&areas] { areas.refreshAreaCells(); },
        .isTablet = [tablet = idiom != Idiom::Phone] { return tablet; },
    };
}

FixturePropertyViewModel& sharedFixtureProperties() {
    return ProcessWide<FixturePropertyViewModel>::get("FixturePropertyViewModel");
}

}  // namespace Plendra
