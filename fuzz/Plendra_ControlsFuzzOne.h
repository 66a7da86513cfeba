#pragma once

// One fuzz input through the controls: random doubles as colour mixes for the
// display colour, and random touch sequences through the range slider and the
// cross colour slider. Any broken bound stops the run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Controls/CrossColorSliderModel.h"
#include "Controls/RangeSliderModel.h"
#include "Ground/ColorMix.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"

namespace PlendraFuzz {

struct ControlsReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    double number() {
        double v = 0;
        uint8_t raw[sizeof v] = {};
        for (auto& b : raw) b = byte();
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
    double small() { return double(int(byte()) - 64) * 3.5; }
};

inline void controlsCheck(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "controls bound broken at line %d\n", line);
    std::abort();
}

inline void controlsOne(const uint8_t* data, size_t size) {
    ControlsReader in{data, size};
    // Not opened: the colours read nothing of the store.
    static Plendra::ProjectManager store{
        (std::filesystem::temp_directory_path() / "plendra-fuzz" / "Tessaro.sqlite").string()};
    static Plendra::ColorMixingViewModel model{store};
    // Display colours of any channel values stay finite.
    Plendra::ColorMix mix;
    for (double* v : {&mix.red, &mix.green, &mix.blue, &mix.white, &mix.coldWhite, &mix.warmWhite,
                      &mix.amber, &mix.colorTemperature, &mix.dimmer})
        *v = in.number();
    const Plendra::RgbaColor c = mix.uiColor(model);
    controlsCheck(std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue));

    // A valid range slider stays ordered and in bounds through any drag.
    Plendra::RangeSliderModel range({.touchDown = nullptr,
                                     .valueChanged = nullptr,
                                     .touchUpInside = nullptr,
                                     .restorePlayMode = nullptr});
    range.width = 100 + in.byte() * 8;
    range.height = 40;
    range.maximumValue = 2 + in.byte() * 50;
    range.setUpperValue(1 + in.byte() % range.maximumValue);
    range.setLowerValue(in.byte() % range.upperValue());
    range.range = 1 + in.byte() % 20;
    range.isMoveByRange = in.byte() & 1;
    // A cross slider keeps its shade in range whatever the touches.
    Plendra::CrossColorSliderModel cross(model, nullptr);
    cross.layout(40 + in.byte(), 60 + in.byte());
    while (in.more()) {
        const uint8_t op = in.byte();
        const Plendra::CanvasPoint p{in.byte() * range.width / 255.0 + in.small(), 20 + in.small()};
        switch (op % 7) {
            case 0:
                range.panBegan(p);
                break;
            case 1:
            case 2:
                range.panMoved(p);
                break;
            case 3:
                range.panEnded();
                break;
            case 4:
                cross.touchBegan({p.x / 4, p.y * 2});
                break;
            case 5:
                cross.touchMoved({p.x / 4, p.y * 2});
                break;
            default:
                cross.touchEnded({p.x / 4, p.y * 2});
                break;
        }
        controlsCheck(range.lowerValue() >= range.minimumValue);
        controlsCheck(range.upperValue() <= range.maximumValue);
        controlsCheck(range.lowerValue() < range.upperValue());
        for (double v : cross.colorHSB) controlsCheck(v >= 0 && v <= 1);
        for (double v : {cross.colorMix.red, cross.colorMix.green, cross.colorMix.blue})
            controlsCheck(v >= 0 && v <= 255);
    }
}

}  // namespace PlendraFuzz
