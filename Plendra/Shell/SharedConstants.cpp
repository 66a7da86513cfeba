/*
 * Hands out fixed lists by const reference. Each is a function-local static, built on the first
 * call and kept until the program ends, so callers share one vector and may hold on to the
 * reference.
 */
#include "Shell/SharedConstants.h"

namespace Plendra {

using P = EffectParameterName;

const std::vector<P>& rainbowSpeedTimeParameterNames() {
    // The language makes this initialisation thread-safe: two threads calling first at once still
    // get one list.
    static const std::vector<P> names = {P::Time, P::Speed};
    return names;
}

const std::vector<P>& rainbowParameterNames() {
    static const std::vector<P> names = {P::Fade, P::Phasing, P::Direction};
    return names;
}

const std::vector<P>& burstSpeedTimeParameterNames() {
    static const std::vector<P> names = {P::Time, P::Speed};
    return names;
}

const std::vector<P>& burstParameterNames() {
    static const std::vector<P> names = {P::Size, P::Gradient};
    return names;
}

// Not the enumeration's order.
const std::vector<BundleFYXFiles>& defaultLibraryFiles() {
    static const std::vector<BundleFYXFiles> files = {BundleFYXFiles::RGB, BundleFYXFiles::RGBA,
                                                      BundleFYXFiles::RGBD, BundleFYXFiles::RGBW};
    return files;
}

}  // namespace Plendra
