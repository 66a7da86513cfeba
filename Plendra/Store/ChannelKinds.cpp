#include "Store/ChannelKinds.h"

#include "Store/ObjectContext.h"

namespace Plendra {
namespace {

// The shell's text table shows a key as its own text while it has no
// translation; names are taken at the time a channel is made.
Channel* makeChannel(ObjectContext& context, int16_t number, int type, const char* name,
                     const char* image, const char* initials, int16_t color1, int16_t color2) {
    auto* channel = context.insert<Channel>();
    channel->setType(type);
    if (color1 != 0) {
        channel->setColor1(color1);
        channel->setColor2(color2);
    }
    channel->setName(std::string(name));
    channel->setImageAssetName(std::string(image));
    channel->setInitials(std::string(initials));
    channel->setChannelNumber(number);
    return channel;
}

}  // namespace

#define PLENDRA_CHANNEL_KIND_MAKE(C, type, name, image, initials, c1, c2)                \
    Channel* C::make(ObjectContext& context, int16_t channelNumber) {                    \
        return makeChannel(context, channelNumber, type, name, image, initials, c1, c2); \
    }
PLENDRA_CHANNEL_KINDS(PLENDRA_CHANNEL_KIND_MAKE)
#undef PLENDRA_CHANNEL_KIND_MAKE

ChannelBadgeColor channelBadgeColor(int16_t index) {
    switch (index) {
        case 1:
            return {0, 0, 0, 1};
        case 2:
            return {0, 226.0 / 255, 1, 1};
        case 3:
            return {1, 1, 1, 1};
        case 4:
            return {1, 239.0 / 255, 213.0 / 255, 1};
        case 5:
            return {1, 157.0 / 255, 0, 1};
        default:
            return {0, 0, 0, 0};
    }
}

}  // namespace Plendra
