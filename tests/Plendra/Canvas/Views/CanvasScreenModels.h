#pragma once

#include <memory>

#include "../../Store/StoreTestSupport.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/TimelineViewModel.h"

namespace Plendra {

// The shared models of one canvas screen over a store of its own holding the
// project "Hall"; the screen opens it when made.
struct CanvasScreenModels {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    FixtureModel model;
    FixtureViewModel viewModel;
    FixturePainter painter;
    UndoModel undo;
    TimelineViewModel timeline;
    std::unique_ptr<FixtureArrangerViewController> screen;

    CanvasScreenModels() {
        pm.createProject("Hall");
        pm.projectPosition = 0;
    }
    FixtureArrangerViewController& open() {
        screen = std::make_unique<FixtureArrangerViewController>(
            FixtureArrangerViewController::Shared{model, viewModel, painter, undo, &pm, &timeline});
        screen->setUpCanvas();
        screen->show();
        return *screen;
    }
};

}  // namespace Plendra
