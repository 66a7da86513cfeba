/*
 * Turns the current effect's parameters into what the parameter page shows, and the page's edits
 * back into stored values. A row is a position in the effect's own name list, which is fetched
 * anew on each call, so a position holds only while the same effect is current. Phasing of a curve
 * is halved on the way out and doubled on the way in, and the two must stay in step.
 */
#include "EffectEditors/EffectParameterEditorViewModel.h"

#include <algorithm>
#include <typeinfo>

#include "Effects/BasicEffect.h"
#include "Effects/CurveEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredParameterEdit.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

EffectParameterEditorViewModel::EffectParameterEditorViewModel(EffectEngine& engine,
                                                               ProjectManager* projectManager)
    : m_engine(engine), m_projectManager(projectManager) {}

std::vector<EffectParameterName> EffectParameterEditorViewModel::parameterNames() const {
    const auto& effect = m_engine.manager().currentEffect;
    return effect ? effect->parameterNames() : std::vector<EffectParameterName>{};
}

bool EffectParameterEditorViewModel::currentIsBasic() const {
    // The cast also accepts types derived from BasicEffect, and gives null when there is no
    // current effect, which then counts as not basic.
    return dynamic_cast<const BasicEffect*>(m_engine.manager().currentEffect.get()) != nullptr;
}

bool EffectParameterEditorViewModel::halvesPhasing(EffectParameterName name) const {
    const auto* effect = m_engine.manager().currentEffect.get();
    // The exact type is compared, so a class derived from CurveEffect shows its phasing unhalved.
    // The null test must come first, because typeid on a dereferenced null pointer throws.
    return name == EffectParameterName::Phasing && effect && typeid(*effect) == typeid(CurveEffect);
}

ParameterStyle EffectParameterEditorViewModel::style(size_t position) const {
    const auto names = parameterNames();
    if (position >= names.size()) return ParameterStyle::percent;
    // The clamp keeps the cast on one of the four styles: a 7 from the manager would read as
    // segments, a -1 as percent.
    return ParameterStyle(std::clamp(m_engine.manager().parameterStyle(names[position]), 0, 3));
}

int64_t EffectParameterEditorViewModel::shownValue(size_t position) const {
    const auto names = parameterNames();
    if (position >= names.size()) return 0;
    const int64_t value = m_engine.manager().currentEffectParameterValue(names[position]);
    // Integer division drops the half: a stored 70 shows as 35, but a stored 35 shows as 17, and
    // entering that 17 again stores 34.
    return halvesPhasing(names[position]) ? value / 2 : value;
}

std::vector<std::string> EffectParameterEditorViewModel::choiceTexts() const {
    std::vector<std::string> texts;
    // A text's index is the stored value it stands for, so the loops must follow the enumerators
    // from 0 without gaps.
    if (currentIsBasic())
        for (int i = 0; i < 5; ++i)
            texts.emplace_back(basicEffectPatternText(BasicEffectPattern(i)));
    else
        for (int i = 0; i < 7; ++i) texts.emplace_back(curveEffectSignalText(CurveEffectSignal(i)));
    return texts;
}

std::string EffectParameterEditorViewModel::shownText(size_t position) const {
    const int64_t value = shownValue(position);
    switch (style(position)) {
        case ParameterStyle::percent:
            return std::to_string(value) + "%";
        case ParameterStyle::choice: {
            // A stored value outside the list shows no choice rather than a wrong one.
            const auto texts = choiceTexts();
            return value >= 0 && size_t(value) < texts.size() ? texts[size_t(value)] : "";
        }
        case ParameterStyle::toggle:
            // Any value other than 1 reads as off.
            return value == 1 ? "On" : "Off";
        case ParameterStyle::segments:
            return std::to_string(value);
    }
    return {};
}

void EffectParameterEditorViewModel::updateParameter(int64_t position, int64_t value) {
    const auto names = parameterNames();
    // The sign is tested before the conversion, which would turn a negative position into a huge
    // one.
    if (position < 0 || size_t(position) >= names.size()) return;
    const EffectParameterName name = names[size_t(position)];
    // Held before the doubling, so the result is at most 200000 either way and fits the int it is
    // cast to below.
    value = std::clamp<int64_t>(value, -100000, 100000);
    if (halvesPhasing(name)) value *= 2;
    setStoredParameter(m_engine, m_projectManager, name, int(value));
    if (auto* l = listener()) l->reloadCollectionViewClosure();
    auto* layer = m_projectManager ? m_projectManager->currentLayer : nullptr;
    if (layer && layer->isFavorite()) layer->setIsFavorite(false);
}

}  // namespace Plendra
