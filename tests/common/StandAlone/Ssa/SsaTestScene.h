#pragma once

#include <cstdint>
#include <functional>

#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

// A scene whose output is a function of channel and time, over a cycle of a given length.
class SsaTestScene : public Qor_AbstractSsaScene {
public:
    using Values = std::function<uint8_t(unsigned long channel, unsigned long long time)>;

    explicit SsaTestScene(Qor_SsaShow* show, uint64_t cycle = 1000, Values values = {})
        : Qor_Object("SsaTestScene"),
          Qor_AbstractSsaScene(show),
          _cycle(cycle),
          _values(std::move(values)) {}
    ~SsaTestScene() override { deleteAndCleanContents(); }

    uint64_t getDurationCycle() const override { return _cycle; }
    unsigned char getValueAt(unsigned long channel, unsigned long long time) const override {
        ++samplesAsked;
        return _values ? _values(channel, time) : 0;
    }

    mutable uint64_t samplesAsked = 0;

private:
    uint64_t _cycle;
    Values _values;
};
