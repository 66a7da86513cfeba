#include "Qor_SimpleSceneIndex.h"

Qor_SimpleSceneIndex::Qor_SimpleSceneIndex(uint32_t sceneCount)
    : Qor_SimplestSceneIndex(sceneCount) {
    init();
}

std::string Qor_SimpleSceneIndex::getEnglishNameForIndex(unsigned index) const {
    return " Scene " + std::to_string(index);
}

uint32_t Qor_SimpleSceneIndex::getIndexForCounter(unsigned counter) const {
    return counter < _sceneCount ? counter + 1u : Invalid;
}

uint32_t Qor_SimpleSceneIndex::getCounterForIndex(unsigned index) const {
    return index > getMaxIndex() ? Invalid : index - 1u;
}
