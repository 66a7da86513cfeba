#pragma once

#include "StandAlone/Ssa/Qor_SsaZone.h"

class Qor_NsaZone;

// An SSA zone presenting an NSA zone: name and channels are the NSA zone's; the zone file
// and the show map use the mask copied when the view was made.
class Qor_SsaZoneNsaZoneBind : public Qor_SsaZone {
public:
    Qor_SsaZoneNsaZoneBind(Qor_SsaShow* show, Qor_NsaZone* wrapped);
    ~Qor_SsaZoneNsaZoneBind() override;

    Qor_WString getName() const override;
    std::vector<bool> getAffectedChannels() const override;

    Qor_NsaZone* getWrapped() const { return _wrapped; }

private:
    Qor_NsaZone* _wrapped;
};
