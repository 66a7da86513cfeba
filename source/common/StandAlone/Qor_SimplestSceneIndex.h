#pragma once

#include "StandAlone/Qor_SceneIndex.h"

// Scenes numbered from 0, one page.
class Qor_SimplestSceneIndex : public Qor_SceneIndex {
public:
    explicit Qor_SimplestSceneIndex(uint32_t sceneCount);
    uint32_t getSceneCount() const override { return _sceneCount; }
    std::string getEnglishNameForIndex(unsigned index) const override;
    uint32_t getPageForScene(unsigned) const override { return 0; }
    bool isValidIndex(unsigned) const override { return true; }
    uint32_t getIndexForCounter(unsigned counter) const override;
    uint32_t getCounterForIndex(unsigned index) const override;
    uint32_t getIndexforPageAndSceneIndex(unsigned page, unsigned position) const override;
    uint32_t getMaxScenesPerPages() const override { return 0; }

protected:
    uint32_t _sceneCount;
};
