/*
 * Hands out fixed parameter lists by reference; callers share one unchanging copy of each, which
 * stays valid until static objects are destroyed at exit.
 */
#include "Store/EffectParameterLists.h"

namespace Plendra {

using P = EffectParameterName;

// Function-local statics: built once, even by readers racing for the first.
const std::vector<EffectParameterName>& sparkleParameters() {
    static const std::vector<EffectParameterName> list{P::Size, P::Feather, P::FadeIn, P::FadeOut};
    return list;
}

const std::vector<EffectParameterName>& chaserParameters() {
    static const std::vector<EffectParameterName> list{P::Size, P::Feather, P::Bounce,
                                                       P::GoOutside};
    return list;
}

const std::vector<EffectParameterName>& sparkleSpeedTimeProperties() {
    static const std::vector<EffectParameterName> list{P::Time, P::Speed};
    return list;
}

const std::vector<EffectParameterName>& chaserSpeedTimeProperties() {
    // Equal to the sparkle's list today but a separate object, so a row added to one does not
    // appear in the other.
    static const std::vector<EffectParameterName> list{P::Time, P::Speed};
    return list;
}

}  // namespace Plendra
