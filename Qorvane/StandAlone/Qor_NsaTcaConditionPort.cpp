#include "Qorvane/StandAlone/Qor_NsaTcaConditionPort.h"

#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NsaTcaConditionPortRiseDown::Qor_NsaTcaConditionPortRiseDown(const Qor_NsaTca& nsaTca,
                                                                 uint32_t port, uint32_t mask,
                                                                 bool isMaskAvailable)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionPort_RiseDown(nsaTca.handle, port, mask, isMaskAvailable ? 1 : 0)) {}

Qor_NsaTcaConditionPortRiseUp::Qor_NsaTcaConditionPortRiseUp(const Qor_NsaTca& nsaTca,
                                                             uint32_t port, uint32_t mask,
                                                             bool isMaskAvailable)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionPort_RiseUp(nsaTca.handle, port, mask, isMaskAvailable ? 1 : 0)) {}

Qor_NsaTcaConditionPortStayed::Qor_NsaTcaConditionPortStayed(const Qor_NsaTca& nsaTca,
                                                             uint32_t port, uint32_t mask,
                                                             bool isMaskAvailable)
    : Qor_NsaTcaCondition(
          Qor_NsaTcaConditionPort_Stayed(nsaTca.handle, port, mask, isMaskAvailable ? 1 : 0)) {}

}  // namespace Qorvane
