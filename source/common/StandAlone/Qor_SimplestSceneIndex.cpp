#include "Qor_SimplestSceneIndex.h"

Qor_SimplestSceneIndex::Qor_SimplestSceneIndex(uint32_t sceneCount) : _sceneCount(sceneCount) {
    init();
}

std::string Qor_SimplestSceneIndex::getEnglishNameForIndex(unsigned index) const {
    return " Scene " + std::to_string(index + 1u);
}

uint32_t Qor_SimplestSceneIndex::getIndexForCounter(unsigned counter) const {
    return counter < _sceneCount ? counter : Invalid;
}

uint32_t Qor_SimplestSceneIndex::getCounterForIndex(unsigned index) const {
    return index > getMaxIndex() ? Invalid : index;
}

uint32_t Qor_SimplestSceneIndex::getIndexforPageAndSceneIndex(unsigned page,
                                                              unsigned position) const {
    return page != 0 ? Invalid : getIndexForCounter(position);
}
