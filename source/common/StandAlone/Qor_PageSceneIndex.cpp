/*
 * Converts between a running scene counter and device scene numbers that leave gaps between pages.
 * With 8 scenes per page and a stride of 10, counter 10 is page 1, position 2, hence number 13,
 * and getCounterForIndex(13) gives 10 again.
 */
#include "Qor_PageSceneIndex.h"

// Zero becomes 1 because both values are used as divisors.
Qor_PageSceneIndex::Qor_PageSceneIndex(uint32_t sceneCount, uint32_t scenesPerPage,
                                       uint32_t pageStride)
    : _sceneCount(sceneCount),
      _scenesPerPage(scenesPerPage ? scenesPerPage : 1),
      _pageStride(pageStride ? pageStride : 1) {
    init();
}

// Five letters cycle before the digit rises: number 13 with stride 10 is "Page B1 Scene 3", and
// page 5 is "A2".
std::string Qor_PageSceneIndex::getEnglishNameForIndex(unsigned index) const {
    const uint32_t page = (index - 1u) / _pageStride;
    std::string name = "Page ";
    name += static_cast<char>('A' + page % 5);
    name += std::to_string(1u + page / 5);
    return name + " Scene " + std::to_string((index - 1u) % _pageStride + 1u);
}

uint32_t Qor_PageSceneIndex::getPageForScene(unsigned index) const {
    return isValidIndex(index) ? (index - 1u) / _pageStride : 0;
}

uint32_t Qor_PageSceneIndex::getIndexForCounter(unsigned counter) const {
    if (counter >= _sceneCount) return Invalid;
    return counter % _scenesPerPage + (counter / _scenesPerPage) * _pageStride + 1u;
}

uint32_t Qor_PageSceneIndex::getCounterForIndex(unsigned index) const {
    return ((index - 1u) / _pageStride) * _scenesPerPage + (index - 1u) % _pageStride;
}

uint32_t Qor_PageSceneIndex::getIndexforPageAndSceneIndex(unsigned page, unsigned position) const {
    return position < _pageStride ? position + page * _pageStride + 1u : Invalid;
}
