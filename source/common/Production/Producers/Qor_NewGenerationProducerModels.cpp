#include "Production/Producers/Qor_NewGenerationProducerModels.h"

#include <algorithm>

using P = Qor_OrbDeviceProducerNewGeneration;
using Steps = Qor_NewGenerationProducerModels::Steps;

namespace {
// Shipping formats the card and writes the demo show where the factory only checks it.
Steps shippingOf(Steps steps) {
    const auto card = std::find(steps.begin(), steps.end(), P::PostCheckSdCard);
    *card = P::PostCheckAndFormatSdCard;
    steps.insert(card + 1, P::PostWriteShow);
    return steps;
}

// The Varn2A's rotary switch takes the place of the buttons.
Steps withRotary(Steps steps) {
    std::replace(steps.begin(), steps.end(), P::TestButton, P::TestRotarySwitch);
    return steps;
}
}  // namespace

const Steps Qor_NewGenerationProducerModels::Parvo11Factory{
    P::PostUpdateBootloader, P::PostOpen,     P::PostNtpDisable, P::PostSetClock,
    P::PostCheckSdCard,      P::TestSelfDmx,  P::TestDmxInOut,   P::TestClock,
    P::TestButton,           P::TestEthernet, P::PostNtpEnable};
const Steps Qor_NewGenerationProducerModels::Parvo11Shipping = shippingOf(Parvo11Factory);
const Steps Qor_NewGenerationProducerModels::Varn1A{
    P::PostUpdateBootloader, P::PostOpen,
    P::PostNtpDisable,       P::PostSetClock,
    P::PostCheckSdCard,      P::PostCheckAndFormatFlash,
    P::PostWriteShow,        P::TestSelfDmx,
    P::TestDmxInOut,         P::TestClock,
    P::TestScreen,           P::TestButton,
    P::TestEthernet,         P::PostNtpEnable};
const Steps Qor_NewGenerationProducerModels::Varn2AFactory = withRotary(Parvo11Factory);
const Steps Qor_NewGenerationProducerModels::Varn2AShipping = withRotary(Parvo11Shipping);
const Steps Qor_NewGenerationProducerModels::GrendleW1{P::PostUpdateBootloader, P::PostOpen};
