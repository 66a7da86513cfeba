#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Qor_ApiObject.h"

// How a device numbers the n-th scene of a show (its counter) and names it.
class Qor_SceneIndex : public Qor_ApiObject {
public:
    static constexpr uint32_t Invalid = 0xFFFFFFFFu;

    Qor_SceneIndex();
    ~Qor_SceneIndex() override;

    virtual Qor_SceneIndex& init();
    virtual uint32_t getIndex() const { return getIndexForCounter(_counter); }
    virtual uint32_t getIndexAndNext();
    virtual uint32_t getMaxIndex() const { return getIndexForCounter(getSceneCount() - 1); }
    virtual uint32_t getSceneCount() const = 0;
    virtual std::string getCurrentSceneEnglishName() const {
        return getEnglishNameForIndex(getIndex());
    }
    virtual uint32_t getCurrentPage() const { return getPageForScene(getIndex()); }
    virtual std::string getEnglishNameForIndex(unsigned index) const = 0;
    virtual uint32_t getPageForScene(unsigned index) const = 0;
    virtual bool isValidIndex(unsigned index) const = 0;
    virtual uint32_t getIndexForCounter(unsigned counter) const = 0;
    virtual uint32_t getCounterForIndex(unsigned index) const = 0;
    virtual uint32_t getIndexforPageAndSceneIndex(unsigned page, unsigned position) const = 0;
    virtual Qor_SceneIndex& operator++();
    virtual uint32_t getMaxScenesPerPages() const = 0;

    bool isSceneIndexValid() const { return _counter < getSceneCount(); }
    // Whether a scene number is one of the device's scenes: one past its last would put the
    // scene on a page beyond the device's, near 2^32 tens of millions of pages away.
    bool hasPlaceFor(unsigned index) const {
        return isValidIndex(index) && getCounterForIndex(index) < getSceneCount();
    }
    bool goNextpage();
    uint32_t operator()() const { return getIndex(); }
    uint32_t getCounter() const { return _counter; }

private:
    uint32_t _counter = 0;
};
