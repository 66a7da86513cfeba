/*
 * Builds the effect editors' models over one engine and one store and keeps them as a single set.
 * The editor model holds references to the colour and parameter models, so those two must be
 * declared ahead of it to be built first and destroyed after it.
 */
#include "EffectEditors/EffectEditorModels.h"

#include "Effects/EffectEngine.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra {

EffectEditorModels::EffectEditorModels(EffectEngine& e, ProjectManager& pm,
                                       LayerSelectorViewModel& layers,
                                       const PlayedScenes& playWrite)
    : engine(e),
      projectManager(pm),
      speedTime(e, pm),
      colors(&pm, &e),
      parameters(e, &pm),
      editor(e, pm, colors, parameters, playWrite),
      selection(e, pm, layers) {}

EffectEditorModels::~EffectEditorModels() = default;

void EffectEditorModels::openOnColorPage(int64_t row) {
    editor.indexEffectCurrent = row;
    editor.setIndexViewIsShowing(0);  // reloads the colour and parameter pages
    // With no panel attached the row and page are still set; only the turning is skipped.
    if (auto* panel = editor.listener()) panel->showColorEditorView();
}

EffectEditorModels& EffectEditorModels::shared() {
    return ProcessWide<EffectEditorModels>::get("EffectEditorModels");
}

}  // namespace Plendra
