#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "Patch/FixturePropertyViewModel.h"
#include "Plendra/Patch/PropertyNeighbours.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "support/QtTestApplication.h"

namespace PatchViewsTest {

// A project of one area and the property model over the fixtures the test selects.
class PropertyViews : public ::testing::Test {
protected:
    QApplication& app = QtTestApplication::shared();
    StoreTest::TempFolder dir;
    Plendra::ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::vector<Plendra::FixturePropertyViewModel::Selected> selection;
    Plendra::FixturePropertyViewModel model{pm, canvas()};

    void SetUp() override {
        pm.createProject("Hall");
        pm.reloadCurrentAreas();
    }
    Plendra::FixturePropertyViewModel::Neighbours canvas() {
        return PatchTest::selectionOnly([this] { return selection; });
    }
    Plendra::TessaroFixture* add(int16_t shapeCode, Plendra::TessaroTouchMoveShape shape) {
        auto* f = pm.context().insert<Plendra::TessaroFixture>();
        f->setShape(shapeCode);
        f->setRows(1), f->setColumns(1);
        pm.currentAreas.at(0)->addFixturesObject(f);
        selection.push_back({Plendra::TessaroTouchMoveView::make(shape), f});
        return f;
    }
};

}  // namespace PatchViewsTest
