/*
 * Carries a single parameter change from the playing effect into the project's stored layer. The
 * edit runs against the engine's layer copy; the result is then read back by name and put into
 * freshly read stored values. Other differences in the engine's copy therefore never reach the
 * store.
 */
#include "Effects/StoredParameterEdit.h"

#include <memory>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredLayerValues.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

void editStoredLayerParameter(EffectEngine& engine, ProjectManager* store, EffectParameterName name,
                              const std::function<void()>& edit) {
    auto* layer = store ? store->currentLayer : nullptr;
    if (!layer || engine.showData.generatingNSAData) {
        edit();
        return;
    }
    // Without the engine's own copy, the effect keeps its values in one taken
    // from the stored layer for this edit.
    const bool borrowed = !engine.currentLayer;
    if (borrowed) engine.currentLayer = std::make_shared<EffectLayerValues>(layerValuesOf(*layer));
    edit();
    // Read only after the edit, so anything the edit itself changed in the stored layer is kept.
    EffectLayerValues stored = layerValuesOf(*layer);
    stored.setParameterValue(name, engine.currentLayer->parameterValue(name));
    storeLayerParameters(stored, *layer);
    if (borrowed) engine.currentLayer = nullptr;
}

void setStoredParameter(EffectEngine& engine, ProjectManager* store, EffectParameterName name,
                        int value) {
    const auto effect = engine.manager().currentEffect;
    if (!effect) return;
    editStoredLayerParameter(engine, store, name, [&] { effect->setParameter(name, value); });
}

}  // namespace Plendra
