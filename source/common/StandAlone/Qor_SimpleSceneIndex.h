#pragma once

#include "StandAlone/Qor_SimplestSceneIndex.h"

// Scenes numbered from 1, one page.
class Qor_SimpleSceneIndex : public Qor_SimplestSceneIndex {
public:
    explicit Qor_SimpleSceneIndex(uint32_t sceneCount);
    std::string getEnglishNameForIndex(unsigned index) const override;
    uint32_t getIndexForCounter(unsigned counter) const override;
    uint32_t getCounterForIndex(unsigned index) const override;
};
