#pragma once

#include "StandAlone/Qor_SceneIndex.h"

// Scenes in pages: page p owns the numbers p * stride + 1 on, of which the first
// scenesPerPage are used.
class Qor_PageSceneIndex : public Qor_SceneIndex {
public:
    Qor_PageSceneIndex(uint32_t sceneCount, uint32_t scenesPerPage, uint32_t pageStride);
    uint32_t getSceneCount() const override { return _sceneCount; }
    std::string getEnglishNameForIndex(unsigned index) const override;
    uint32_t getPageForScene(unsigned index) const override;
    bool isValidIndex(unsigned index) const override { return index != 0; }
    uint32_t getIndexForCounter(unsigned counter) const override;
    uint32_t getCounterForIndex(unsigned index) const override;
    uint32_t getIndexforPageAndSceneIndex(unsigned page, unsigned position) const override;
    uint32_t getMaxScenesPerPages() const override { return _scenesPerPage; }

private:
    uint32_t _sceneCount;
    uint32_t _scenesPerPage;
    uint32_t _pageStride;
};
