/*
 * Concrete channel kinds that differ in the fixed texts they hand to the FYXChannel constructor;
 * FYXChannel::make chooses among them by channel type.
 */
#pragma once

#include "Writers/FYXChannel.h"

namespace Plendra {

// The ten channel kinds of a custom fixture.
struct RedFYXChannel : FYXChannel {
    RedFYXChannel() : FYXChannel("Red", "25") {}
};
struct GreenFYXChannel : FYXChannel {
    GreenFYXChannel() : FYXChannel("Green", "26") {}
};
struct BlueFYXChannel : FYXChannel {
    BlueFYXChannel() : FYXChannel("Blue", "27") {}
};
// This kind and the four after it share the type "31", so their name and colour texts are what
// tells them apart.
struct ColdWhiteFYXChannel : FYXChannel {
    ColdWhiteFYXChannel() : FYXChannel("Cold White", "31", "12910591") {}
};
struct WarmWhiteFYXChannel : FYXChannel {
    WarmWhiteFYXChannel() : FYXChannel("Warm White", "31", "16766607") {}
};
struct AmberFYXChannel : FYXChannel {
    AmberFYXChannel() : FYXChannel("Amber", "31", "48895") {}
};
struct WhiteFYXChannel : FYXChannel {
    WhiteFYXChannel() : FYXChannel("White", "31", "16777215", "0") {}
};
struct ColorTemperatureFYXChannel : FYXChannel {
    ColorTemperatureFYXChannel() : FYXChannel("Temperature", "31", "16775376", "5362175") {}
};
// Other and Dimmer carry a full preset, hence the override.
struct OtherFYXChannel : FYXChannel {
    OtherFYXChannel();
    FYXAttributeSet presetAttributes() const override;
};
struct DimmerFYXChannel : FYXChannel {
    DimmerFYXChannel();
    FYXAttributeSet presetAttributes() const override;
};

}  // namespace Plendra
