#pragma once

#include <cstddef>
#include <vector>

#include "Ground/EffectType.h"
#include "Ground/WizardLayerCellVM.h"
#include "Selection/LayerSelectorViewModel.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;

// Behind the effect choosers: a chosen type becomes a new layer on the selected
// fixtures with the type's starting parameters; favourites are listed and
// applied in the one order the store keeps them in.
class EffectSelectionViewModel {
public:
    EffectSelectionViewModel(EffectEngine& engine, ProjectManager& projectManager,
                             LayerSelectorViewModel& layers);

    std::vector<WizardLayerCellVM> favoriteLayersCellVM;

    void chooseEffect(EffectType type);
    void applyDefaultParameters(EffectType type);
    void reloadFavorites();
    size_t favoriteCount() const;
    // An index past the favourites changes nothing.
    void applyFavorite(size_t index);

private:
    void showEditor();
    void blackOutUnselected();

    EffectEngine& m_engine;
    ProjectManager& m_projectManager;
    LayerSelectorViewModel& m_layers;
};

}  // namespace Plendra
