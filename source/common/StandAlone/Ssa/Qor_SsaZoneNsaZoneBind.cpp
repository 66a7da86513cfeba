#include "StandAlone/Ssa/Qor_SsaZoneNsaZoneBind.h"

#include "StandAlone/Nsa/Qor_NsaZone.h"

Qor_SsaZoneNsaZoneBind::Qor_SsaZoneNsaZoneBind(Qor_SsaShow* show, Qor_NsaZone* wrapped)
    : Qor_Object("Qor_SsaZoneNsaZoneBind"),
      Qor_SsaZone(show, wrapped->getAffectedChannels()),
      _wrapped(wrapped) {}

Qor_SsaZoneNsaZoneBind::~Qor_SsaZoneNsaZoneBind() = default;

Qor_WString Qor_SsaZoneNsaZoneBind::getName() const { return _wrapped->getName(); }

std::vector<bool> Qor_SsaZoneNsaZoneBind::getAffectedChannels() const {
    return _wrapped->getAffectedChannels();
}
