/*
 * Gathers what the canvas screen needs into one struct: the four models the caller already has are
 * passed through, and the rest become Lazy handles on their shared accessors. Assembling the
 * struct therefore makes none of the lazy models, and the order in which they come to life follows
 * their first use.
 */
#include "Shell/CanvasSharedModels.h"

#include "Controls/NotificationHelper.h"
#include "EffectEditors/EffectEditorModels.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Patch/AddFixtureViewModel.h"
#include "Presentation/TipsViewModel.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/WizardViewModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Shell/SharedFixtureProperties.h"
#include "Store/ColorMixingViewModel.h"
#include "Timeline/TessaroTimeWindow.h"

namespace Plendra {

namespace {

// One of the process's models, made when first asked for.
template <class T>
Lazy<T> made(T& (*shared)()) {
    // Only the accessor's address is stored here; it is not called. T is deduced from its return
    // type, so a handle cannot be paired with another model's accessor.
    return Lazy<T>(shared);
}

}  // namespace

// The engine, store and cloud manager are kept as references and must outlive the result and its
// copies; the file manager is shared.
CanvasSharedModels processCanvasModels(EffectEngine& engine, ProjectManager& store,
                                       std::shared_ptr<TessaroFileManager> files,
                                       TessaroWayfernProjectManager& cloud) {
    // Designated initialisers must keep the order of the struct's declaration, so a new member
    // goes in the same place in both.
    return {.engine = engine,
            .store = store,
            .files = std::move(files),
            .cloud = cloud,
            .areas = made(&AreaSelectorViewModel::shared),
            .layers = made(&LayerSelectorViewModel::shared),
            .scenes = made(&SceneSelectionViewModel::shared),
            .wizard = made(&WizardViewModel::shared),
            .editors = made(&EffectEditorModels::shared),
            .colorMixing = made(&ColorMixingViewModel::shared),
            .lightUp = made(&LightUpFixtureModel::shared),
            .fixtureProperties = made(&sharedFixtureProperties),
            .addFixture = made(&AddFixtureViewModel::shared),
            .calendar = made(&CalendarViewModel::shared),
            .phoneSceneOptions = made(&SceneOptionsViewModelPhone::shared),
            .notifications = made(&NotificationHelper::shared),
            .tips = made(&TipsViewModel::shared),
            .timeWindow = made(&TessaroTimeWindow::shared)};
}

}  // namespace Plendra
