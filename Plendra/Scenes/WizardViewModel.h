#pragma once

#include <cstdint>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/WizardLayerCellVM.h"
#include "Scenes/WizardAreaCellVM.h"
#include "Store/EditedRowOpening.h"
#include "Store/ProjectManager.h"

namespace Plendra {

class EffectEngine;

// The scene wizard: per area, picks among the pre-programmed and starred layers,
// each previewed live, then turned into one scene per pick.
class WizardViewModel {
public:
    // The engine previews the picked layers on the canvas, where only the chosen area's
    // fixtures stay enabled.
    WizardViewModel(ProjectManager& manager, EffectEngine& engine)
        : m_manager(manager), m_engine(engine) {}
    static WizardViewModel& shared();

    // The wizard's screen while one is shown (the tablet's or the phone's layout).
    class View {
    public:
        virtual void reloadView() = 0;
        virtual void updateButton() = 0;
        virtual void enableGenerateButtonPhone(bool enabled) = 0;
        virtual void sceneHaveBeenGenerated() = 0;
        // Generate came after a cloud copy had replaced the project the picks were made in: no
        // scene was made, and the wizard shows the open project's areas.
        virtual void showProjectReplaced() = 0;

    protected:
        ~View() = default;
    };
    [[nodiscard]] ListenerSlot<View>::Registration attach(View& view) { return {m_views, view}; }
    std::vector<WizardLayerCellVM> preProgrammedLayersCellViewModels;
    std::vector<WizardLayerCellVM> starredLayersCellViewModels;
    std::vector<WizardAreaCellVM> areasCellsViewModels;
    int64_t areaSelected = 0;

    int64_t layerSelectedNumbers() const { return m_layerSelectedNumbers; }
    void setLayerSelectedNumbers(int64_t n);

    void reloadWizardData();
    void selectArea(int64_t index);
    // False (nothing picked) for an index past its list or a layer already picked here.
    bool selectLayer(int64_t index, bool starred);
    bool deselectLayer(int64_t index, bool starred);
    // Makes nothing when the project the picks were made in is no longer the one open (its
    // areas' places name others): the wizard is loaded again and the view told.
    void generateScenes();

    void addPreviewLayer(TessaroLayer& layer, int64_t index, bool starred);
    void removePreviewLayer(TessaroLayer* layer);
    void clearPreviewLayers();

private:
    std::vector<WizardLayerCellVM>& list(bool starred) {
        return starred ? starredLayersCellViewModels : preProgrammedLayersCellViewModels;
    }
    TessaroLayer* offered(int64_t index, bool starred) const;
    WizardAreaCellVM* currentAreaCell();

    ProjectManager& m_manager;
    EffectEngine& m_engine;
    int64_t m_layerSelectedNumbers = 0;
    ListenerSlot<View> m_views;
    // The store's opening the wizard was loaded in.
    EditedRowOpening m_loadedOpening{m_manager};
};

}  // namespace Plendra
