/*
 * Reuses the computed interface's calls but sends the name, check and write to the sampled library
 * functions, where the argument is a frequency; a static registration lets the factory make these
 * objects for their own type.
 */
#include "Qorvane/StandAlone/Qor_DmxSampledStandAloneInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::DmxSampledStandAlone,
    [](uint64_t handle) { return std::make_shared<Qor_DmxSampledStandAloneInterface>(handle); }};
}  // namespace

std::string Qor_DmxSampledStandAloneInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_DmxSampledStandAloneInterface_getInterfaceName(handle));
}

// The cast keeps the low 32 bits: 44 arrives as 44, 4294967297 as 1.
bool Qor_DmxSampledStandAloneInterface::checkShow(uint64_t frequency) {
    return Qor_DmxSampledStandAloneInterface_checkShow(handle, uint32_t(frequency)) != 0;
}

bool Qor_DmxSampledStandAloneInterface::writeShow(uint64_t frequency) {
    return Qor_DmxSampledStandAloneInterface_writeShow(handle, uint32_t(frequency)) != 0;
}

}  // namespace Qorvane
