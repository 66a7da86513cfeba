#include "EffectEditors/EffectColorViewModel.h"

#include <algorithm>
#include <cmath>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

EffectColorViewModel::EffectColorViewModel(ProjectManager* projectManager, EffectEngine* engine)
    : m_projectManager(projectManager), m_engine(engine) {
    reloadColorCells();
}

void EffectColorViewModel::reloadColorCells() {
    colorCellViewModelList.clear();
    if (m_projectManager && m_projectManager->currentLayer)
        for (auto* mix : m_projectManager->colorMixesOfCurrentLayer())
            if (mix) colorCellViewModelList.push_back({colorOf(*mix)});
    applyStepsToEffect();
    if (auto* l = m_listeners.get()) l->reloadColorCollectionViewClosure();
}

// The running effect follows the store, and an edited favourite is no longer one.
void EffectColorViewModel::applyStepsToEffect() {
    if (!m_engine) return;
    // The effect plays the engine's copy of the layer, or without one the stored
    // steps themselves; either way it follows the store.
    const auto steps = m_projectManager
                           ? colorMixValues(m_projectManager->colorMixesOfCurrentLayer())
                           : std::vector<ColorMix>{};
    if (m_engine->currentLayer && m_projectManager) m_engine->currentLayer->colorMixes = steps;
    m_engine->manager().applyColorMixesToCurrentEffect();
    if (!m_engine->currentLayer && m_projectManager)
        m_engine->manager().currentEffect->setColors(steps);
}

void EffectColorViewModel::applied() {
    applyStepsToEffect();
    auto* layer = m_projectManager ? m_projectManager->currentLayer : nullptr;
    if (layer && layer->isFavorite()) layer->setIsFavorite(false);
}

bool EffectColorViewModel::addColorCell() {
    if (!m_projectManager || !m_projectManager->currentLayer) return false;
    // A layer read from a file may hold no step: its first one is the store's default colour,
    // else its add button could never give it a colour.
    ColorCellViewModel cell;
    if (colorCellViewModelList.empty())
        cell.colorMix = m_projectManager->defaultColorMix;
    else
        cell = colorCellViewModelList.back();
    cell.colorMix.dimmer = 255;
    colorCellViewModelList.push_back(cell);
    m_projectManager->addColorMixToCurrentLayer(cell.colorMix);
    // The store's new step carries red, green and blue only; the dimmer and the
    // other channels are written too, so the step stays as shown once reloaded.
    m_projectManager->updateColorMix(cell.colorMix, colorCellViewModelList.size() - 1);
    applied();
    return true;
}

void EffectColorViewModel::deleteColorCell(size_t index) {
    if (index >= colorCellViewModelList.size()) return;
    colorCellViewModelList.erase(colorCellViewModelList.begin() + std::ptrdiff_t(index));
    if (m_projectManager) m_projectManager->removeColorMix(index);
    applied();
}

void EffectColorViewModel::setColorMix(size_t index, const ColorMix& color) {
    if (index >= colorCellViewModelList.size()) return;
    if (m_projectManager) m_projectManager->updateColorMix(color, index);
    colorCellViewModelList[index].colorMix = color;
    applied();
}

void EffectColorViewModel::setChannelValue(size_t index, CHANNEL_TYPE kind, double value) {
    if (index >= colorCellViewModelList.size()) return;
    // Channel values are 0 to 255; anything not a number is taken as 0.
    value = std::isfinite(value) ? std::clamp(value, 0.0, 255.0) : 0.0;
    auto& mix = colorCellViewModelList[index].colorMix;
    switch (kind) {
        case CHANNEL_TYPE::RED:
            mix.red = value;
            break;
        case CHANNEL_TYPE::GREEN:
            mix.green = value;
            break;
        case CHANNEL_TYPE::BLUE:
            mix.blue = value;
            break;
        case CHANNEL_TYPE::DIMMER:
            mix.dimmer = value;
            break;
        case CHANNEL_TYPE::COLD_WHITE:
            mix.coldWhite = value;
            break;
        case CHANNEL_TYPE::WARM_WHITE:
            mix.warmWhite = value;
            break;
        case CHANNEL_TYPE::WHITE:
            mix.white = value;
            break;
        case CHANNEL_TYPE::AMBER:
            mix.amber = value;
            break;
        case CHANNEL_TYPE::COLOR_TEMPERATURE:
            mix.colorTemperature = value;
            break;
        case CHANNEL_TYPE::OTHER:
        case CHANNEL_TYPE::RGB:
        case CHANNEL_TYPE::MULTI_CHANNEL:
            break;
    }
    auto* layer = m_projectManager ? m_projectManager->currentLayer : nullptr;
    if (layer && layer->isFavorite()) layer->setIsFavorite(false);
    if (m_engine) m_engine->manager().setEffectColor(mix, index);
    setColorMix(index, ColorMix(mix));
}

}  // namespace Plendra
