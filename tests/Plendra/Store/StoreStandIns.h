#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Store/FixtureViewMaker.h"
#include "Store/LayerRows.h"
#include "Store/ProjectDocuments.h"
#include "Store/ProjectManager.h"

namespace StoreTest {

// Stands for the canvas while it exists: each new fixture goes to `make` (unset: nothing);
// the fixture properties' showings are counted.
struct FixtureViewsStandIn : Plendra::FixtureViewMaker {
    using Make =
        std::function<void(Plendra::TessaroFixture*, int64_t lastIndex, int64_t index, bool flag)>;
    FixtureViewsStandIn(Plendra::ProjectManager& pm, Make make)
        : make(std::move(make)), link(pm.attach(*this)) {}
    bool createFixtureViews(Plendra::TessaroFixture* fixture, int64_t lastIndex, int64_t index,
                            bool flag) override {
        if (make) make(fixture, lastIndex, index, flag);
        return drawn;
    }
    void showFixtureProperties() override { ++propertiesShown; }

    Make make;
    // What the canvas answers: false when it could not draw the fixture.
    bool drawn = true;
    int propertiesShown = 0;
    Plendra::ListenerSlot<Plendra::FixtureViewMaker>::Registration link;
};

// Stands for the canvas showing the project while it exists: the areas it was told to show.
struct ProjectCanvasStandIn : Plendra::ProjectCanvas {
    explicit ProjectCanvasStandIn(Plendra::ProjectManager& pm) : link(pm.attach(*this)) {}
    void loadProjectViews() override {}
    void updateArea(int64_t index) override { areasShown.push_back(index); }
    void editedAreaName() override {}

    std::vector<int64_t> areasShown;
    Plendra::ListenerSlot<Plendra::ProjectCanvas>::Registration link;
};

// Stands for the project file writer and reader while it exists.
struct DocumentsStandIn : Plendra::ProjectDocuments {
    explicit DocumentsStandIn(Plendra::ProjectManager& pm) : link(pm.attach(*this)) {}
    std::optional<std::string> generateProjectXML(Plendra::TessaroProject& project) override {
        return generate ? generate(project) : std::nullopt;
    }
    Plendra::TessaroProject* createProjectFromXML(const std::string& xml, const std::string& name,
                                                  double date, std::string* why) override {
        auto* project = create ? create(xml, name, date) : nullptr;
        if (!project && why) *why = refusal;
        return project;
    }
    std::string refusal = "refused";
    void parseProject(const std::string& xml, double date, const std::string& name,
                      const std::string& uid, Parsed done) override {
        if (parse)
            parse(xml, date, name, uid, done);
        else
            done(false, std::nullopt);
    }

    std::function<std::optional<std::string>(Plendra::TessaroProject&)> generate;
    std::function<Plendra::TessaroProject*(const std::string&, const std::string&, double)> create;
    std::function<void(const std::string& xml, double date, const std::string& name,
                       const std::string& uid, Parsed done)>
        parse;
    Plendra::ListenerSlot<Plendra::ProjectDocuments>::Registration link;
};

// Stands for the layer list while it exists: what the store tells it.
struct LayerRowsStandIn : Plendra::LayerRows {
    explicit LayerRowsStandIn(Plendra::ProjectManager& pm) : link(pm.attach(*this)) {}
    void addLayerToTableView(const std::string& name) override { added.push_back(name); }
    void loadSceneLayers() override { ++loads; }
    void layerMoved(size_t, size_t) override {}

    std::vector<std::string> added;
    int loads = 0;
    Plendra::ListenerSlot<Plendra::LayerRows>::Registration link;
};

}  // namespace StoreTest
