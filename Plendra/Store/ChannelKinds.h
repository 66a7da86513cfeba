#pragma once

#include <cstdint>

#include "Store/Channel.h"

namespace Plendra {

class ObjectContext;

// The ten channel kinds. Each is only a maker: it inserts a Channel with the
// kind's number, name, icon, letters and badge colours preset. Read back from
// the store every channel is a plain Channel that tells its kind by `type` and
// `initials`.
#define PLENDRA_CHANNEL_KINDS(K)                                   \
    K(RedChannel, 1, "Red", "red_channel", "R", 0, 0)              \
    K(GreenChannel, 2, "Green", "green_channel", "G", 0, 0)        \
    K(BlueChannel, 3, "Blue", "blue_channel", "B", 0, 0)           \
    K(OtherChannel, 4, "Other", "other_channel", "O", 0, 0)        \
    K(DimmerChannel, 5, "Dimmer", "dimmer_channel", "D", 0, 0)     \
    K(ColdWhiteChannel, 6, "Cold White", "cw_channel", "Cw", 1, 2) \
    K(WhiteChannel, 7, "White", "w_channel", "W", 1, 3)            \
    K(WarmWhiteChannel, 8, "Warm White", "ww_channel", "Ww", 1, 4) \
    K(AmberChannel, 9, "Amber", "a_channel", "A", 1, 5)            \
    K(ColorTemperatureChannel, 10, "Temperature", "ct_channel", "Ct", 2, 4)

#define PLENDRA_CHANNEL_KIND_CLASS(C, ...)                                   \
    struct C {                                                               \
        static Channel* make(ObjectContext& context, int16_t channelNumber); \
    };
PLENDRA_CHANNEL_KINDS(PLENDRA_CHANNEL_KIND_CLASS)
#undef PLENDRA_CHANNEL_KIND_CLASS

// Channel badge palette of the custom-fixture editor: red, green, blue, alpha.
struct ChannelBadgeColor {
    double red, green, blue, alpha;
};
ChannelBadgeColor channelBadgeColor(int16_t index);

}  // namespace Plendra
