#include "Effects/FixturePatchCache.h"

namespace Plendra {

namespace {

double ColorMix::*channelValue(const std::string& name) {
    if (name == "Red") return &ColorMix::red;
    if (name == "Green") return &ColorMix::green;
    if (name == "Blue") return &ColorMix::blue;
    if (name == "Amber") return &ColorMix::amber;
    if (name == "White") return &ColorMix::white;
    if (name == "Dimmer") return &ColorMix::dimmer;
    if (name == "Cold White") return &ColorMix::coldWhite;
    if (name == "Warm White") return &ColorMix::warmWhite;
    return nullptr;
}

}  // namespace

const FixturePatchCache::Patch& FixturePatchCache::patchOf(const Tarnwick::Fixture& fixture) {
    Patch& patch = m_patches[&fixture];
    if (patch.frame == m_frame) return patch;
    patch.frame = m_frame;
    patch.universe = fixture.getUniverse();
    patch.address = fixture.getAddress();
    patch.patched = fixture.getPatched();
    patch.name = fixture.getName();
    patch.channels.clear();
    for (const auto& channel : fixture.getListChannel())
        patch.channels.push_back(channelValue(channel->getName()));
    return patch;
}

}  // namespace Plendra
