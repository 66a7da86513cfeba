#include "Qorvane/Interfaces/Qor_NamedVariant.h"

#include "Qorvane/Interfaces/Qor_CHandle.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NamedVariant::~Qor_NamedVariant() { Qor_CHandle::release(handle); }

std::string Qor_NamedVariant::getNamed() const {
    return Qor_Text::takeBuffer(Qor_NamedVariant_getName(handle));
}

}  // namespace Qorvane
