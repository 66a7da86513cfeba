/*
 * Builds the project that the wizard tests start from and the chain of objects working on it:
 * store, engine, then view model. SetUp fills the store and the preset list before it reloads the
 * model, whose flags depend on how many layers it finds. Members are declared in order of
 * dependence, so they are destroyed in the reverse order.
 */
#pragma once

#include <gtest/gtest.h>

#include "Effects/EffectEngine.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Scenes/WizardViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroFavoriteLayers.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"

namespace WizardTestSupport {

using namespace Plendra;

// A project with three areas, four pre-programmed and two starred layers.
class WizardTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    // The store file lies in the temporary folder, which is declared first and so outlives the
    // manager.
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    WizardViewModel model{pm, engine};
    // The manager's preset list holds plain pointers; these two vectors own the layers and their
    // colour mixes.
    std::vector<std::unique_ptr<TessaroLayer>> builtIn;
    std::vector<std::unique_ptr<TessaroColorMix>> mixes;
    std::vector<bool> buttons;
    // Hears the generate button's state; a screen made in a test answers in its place.
    struct ButtonLog : WizardViewModel::View {
        // Bound to the fixture's vector, which is declared before the log and so outlives it.
        std::vector<bool>& into;
        explicit ButtonLog(std::vector<bool>& log) : into(log) {}
        void reloadView() override {}
        void updateButton() override {}
        void enableGenerateButtonPhone(bool enabled) override { into.push_back(enabled); }
        void sceneHaveBeenGenerated() override {}
        void showProjectReplaced() override { ++replacedTold; }
        int replacedTold = 0;
    } buttonLog{buttons};
    // Declared after the log, so the registration ends before the listener it refers to is
    // destroyed.
    ListenerSlot<WizardViewModel::View>::Registration buttonLink{model.attach(buttonLog)};

    void SetUp() override {
        pm.createProject("Hall");
        // The new project already brings the area at index 0, so these two become 1 and 2.
        pm.addArea("Stage", 1);
        pm.addArea("Bar", 2);
        pm.reloadCurrentAreas();
        pm.loadFavoriteLayers();
        for (const char* name : {"Warm", "Cold", "Party", "Calm"}) {
            auto l = std::make_unique<TessaroLayer>();
            l->setName(std::string(name));
            l->setType(1);
            for (double position : {0.0, 1.0}) {
                auto m = std::make_unique<TessaroColorMix>();
                m->setPosition(position);
                // Red equals the position, 0 or 1, which makes the two mixes tell apart.
                m->setRed(position);
                l->addColorMixesObject(m.get());
                mixes.push_back(std::move(m));
            }
            pm.tessaroPreProgrammedLayers.push_back(l.get());
            builtIn.push_back(std::move(l));
        }
        for (const char* name : {"Star A", "Star B"}) {
            // Unlike the presets above, starred layers are inserted into the context and so become
            // rows of the store.
            auto* l = pm.context().insert<TessaroLayer>();
            l->setName(std::string(name));
            l->setType(5);
            pm.tessaroFavoriteLayers->addLayersObject(l);
        }
        pm.saveContext();
        // Comes last so that each area gets 4 + 2 = 6 flags.
        model.reloadWizardData();
    }
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
    // The index refers to currentAreas, and the new fixture is left unsaved.
    TessaroFixture* fixture(size_t area, int16_t rows, int16_t columns) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setRows(rows), f->setColumns(columns);
        pm.currentAreas[area]->addFixturesObject(f);
        return f;
    }
};

}  // namespace WizardTestSupport
