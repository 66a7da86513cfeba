#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ground/EffectType.h"
#include "Ground/LayerCellViewModel.h"
#include "Ground/ListenerSlot.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Store/ProjectManager.h"

namespace Plendra {

class EffectEngine;
class PlayedScenes;

// The layer list beside the canvas: one row per layer of the current area in the
// current scene, top layer first; the highlighted row, the container's slide, and
// the creation of a new layer on the fixtures selected on the canvas.
class LayerSelectorViewModel : public std::enable_shared_from_this<LayerSelectorViewModel>,
                               private LayerRows {
public:
    struct FixtureView {
        TessaroTouchMoveView::Ref view;
        TessaroFixture* fixture = nullptr;
    };

    static constexpr double swipeVelocityThreshhold = 400;
    static constexpr int sideTableViewCellHeight = 48;
    static constexpr int sideTableViewContainerOriginalYPos = 364;

    // Made shared so the handlers it installs in the manager hold it weakly. The engine's
    // canvas models give the fixture views; the play and write model the scenes chosen.
    static std::shared_ptr<LayerSelectorViewModel> make(ProjectManager& manager,
                                                        EffectEngine& engine,
                                                        const PlayedScenes& playWrite);
    static LayerSelectorViewModel& shared();

    // The layer list's screen while one is shown.
    class Table {
    public:
        virtual void reloadLayerTableViewClosure() = 0;

    protected:
        ~Table() = default;
    };
    [[nodiscard]] ListenerSlot<Table>::Registration attach(Table& table) {
        return {m_tables, table};
    }
    // Tells the screen, if one is shown.
    void reloadLayerTableViewClosure() const {
        if (auto* t = m_tables.get()) t->reloadLayerTableViewClosure();
    }
    // The canvas beside the list: it opens the editor of a created layer and slides the
    // list's container.
    class Listener {
    public:
        virtual void addLayerClosure() = 0;
        virtual void slideOutLayerContainer() = 0;
        virtual void slideInLayerContainer() = 0;
        // The rows were loaded again or lost one: other lists of the layers may be out of step.
        virtual void layerRowsChanged() {}

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& listener) {
        return {m_listeners, listener};
    }

    int64_t currentlySelectedLayerRow = -1;
    bool layerIsSlidIn = true;
    EffectType layerTypeCreated = EffectType::RAINBOW;
    std::vector<LayerCellViewModel> layerCellViewModels;

    void insertCreatedLayerRow(const std::string& name);
    void reloadLayerCells();
    std::vector<std::string> layerNames() const;
    bool renameLayer(const std::string& name, int64_t row);
    bool removeLayerFromScene(int64_t row);
    void createLayerForSelectedFixtures();
    // Whether a scene is chosen for playing or writing: views then keep their colours.
    bool playWriteHasSelectedScenes() const;

    double slideVelocity() const { return m_slideVelocity; }
    void setSlideVelocity(double velocity);
    void slideOutLayers();
    void slideInLayers();
    void slideAnimationEnded() { m_sliding = false; }
    // The container's y on the canvas for the current rows.
    int containerYPosition() const;

    LayerSelectorViewModel(ProjectManager& manager, EffectEngine& engine,
                           const PlayedScenes& playWrite);

private:
    // The store's layer notices, while this model lives.
    void addLayerToTableView(const std::string& name) override { insertCreatedLayerRow(name); }
    void loadSceneLayers() override { reloadLayerCells(); }
    void layerMoved(size_t from, size_t to) override;
    void reload() const;
    void stopEffects() const;
    // The canvas's model and views in edit mode.
    void editFixtureViews() const;
    // Selected views, earliest selected first.
    std::vector<FixtureView> selectedFixtureViews() const;
    std::vector<FixtureView> allFixtureViews() const;

    ProjectManager& m_manager;
    EffectEngine& m_engine;
    const PlayedScenes& m_playWrite;
    double m_slideVelocity = 0;
    bool m_sliding = false;
    ListenerSlot<Listener> m_listeners;
    ListenerSlot<LayerRows>::Registration m_rows;
    ListenerSlot<Table> m_tables;
};

}  // namespace Plendra
