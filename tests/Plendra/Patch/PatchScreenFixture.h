#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Patch/PatchViewModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/Channel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace PatchTest {

// A saved project of one area whose fixtures the test places and selects; the patch
// model sees the selection in the order of `selection`.
class PatchViewController : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    Plendra::ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::vector<Plendra::PatchViewModel::Selected> selection;
    int redraws = 0;
    // The library fixture of each effect view; none for the rest.
    std::map<const Plendra::TessaroTouchMoveView*, Tarnwick::Fixture::Ref> library;
    Plendra::PatchViewModel::Neighbours neighbours{
        [this] { return selection; }, [this] { ++redraws; },
        [this](const Plendra::TessaroTouchMoveView& v) {
            auto at = library.find(&v);
            return at == library.end() ? nullptr : at->second;
        }};
    // What the model told its screen.
    int reloads = 0;
    std::vector<bool> clearButtonShown;
    std::vector<std::string> warnings;
    Plendra::PatchViewModel model{
        pm,
        neighbours,
        {
            .reloadGrid = [this] { ++reloads; },
            .showClearPatchButton = [this](bool shown) { clearButtonShown.push_back(shown); },
            .showWarning = [this](const std::string& text) { warnings.push_back(text); },
        }};

    void SetUp() override {
        pm.createProject("Hall");
        pm.reloadCurrentAreas();
    }
    void TearDown() override { Tarnwick::Fixture::deleteAll(); }

    // A saved fixture of `channels` channels in the current area.
    Plendra::TessaroFixture* add(int channels, int16_t address, bool patched = true,
                                 bool select = false) {
        auto* f = pm.context().insert<Plendra::TessaroFixture>();
        f->setAddress(address);
        f->setUniverse(int16_t(address / 512 + 1));
        f->setPatching(patched);
        f->setRows(1), f->setColumns(1);
        for (int i = 0; i < channels; ++i)
            f->addChannelObject(pm.context().insert<Plendra::Channel>());
        pm.currentAreas.at(0)->addFixturesObject(f);
        if (select)
            selection.push_back(
                {Plendra::TessaroTouchMoveView::make(Plendra::TessaroTouchMoveShape::Circle), f,
                 Tarnwick::Fixture::createFixture(nullptr)});
        pm.saveContext();
        return f;
    }
    Plendra::TessaroFixture* select(int channels, int16_t address, bool patched = true) {
        return add(channels, address, patched, true);
    }
    std::string sql(const std::string& query) { return StoreTest::sql(pm.storePath(), query); }
};

}  // namespace PatchTest
