#pragma once

#include <cstdint>

#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"

class Qor_CsaScene;

// What the two sampled views of older scenes share: a finite number of loops becomes one
// sampled cycle without the first fade (the device plays it as the fade-in), values of
// channels beyond the wrapped show are 0, and the scene is never owned.
class Qor_SsaSceneBind : public Qor_AbstractSsaScene {
public:
    ~Qor_SsaSceneBind() override;

    // 1 for any finite count, 0 for endless.
    uint32_t getLoopCount() const override;
    bool isJumpedScene() const override;
    bool isValid() const override;
    Qor_WString getName() const override;
    std::istream* getPicture() const override;
    uint64_t getDurationCycle() const override;
    unsigned char getValueAt(unsigned long channel, unsigned long long time) const override;
    uint64_t getDuration() const override;
    void setFadeIn(uint32_t) override {}
    void beginExport() override { _exporting = true; }
    void endExport() override { _exporting = false; }
    uint64_t getMemorySize() const override;
    virtual bool getFadeTransition() const;

    void setChannelsCount(unsigned long count);
    void setLoopCount(uint8_t) {}
    bool isExporting() const { return _exporting; }

protected:
    Qor_SsaSceneBind(Qor_SsaShow* show, Qor_CsaScene* wrapped);
    // The first step's fade when the wrapped scene fades in, else 0.
    uint32_t pFirstFade() const;

    Qor_CsaScene* _wrapped;

private:
    bool _exporting = false;
};
