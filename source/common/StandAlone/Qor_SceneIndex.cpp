/*
 * Moves a counter through a device's scene numbering; goNextpage steps until the page differs from
 * the starting one and returns false when the scenes run out first.
 */
#include "Qor_SceneIndex.h"

Qor_SceneIndex::Qor_SceneIndex() = default;
Qor_SceneIndex::~Qor_SceneIndex() = default;

Qor_SceneIndex& Qor_SceneIndex::init() {
    _counter = 0;
    return *this;
}

uint32_t Qor_SceneIndex::getIndexAndNext() {
    const uint32_t index = getIndex();
    ++*this;
    return index;
}

Qor_SceneIndex& Qor_SceneIndex::operator++() {
    ++_counter;
    return *this;
}

bool Qor_SceneIndex::goNextpage() {
    const uint32_t page = getCurrentPage();
    while (isSceneIndexValid() && getCurrentPage() == page) ++*this;
    return isSceneIndexValid();
}
