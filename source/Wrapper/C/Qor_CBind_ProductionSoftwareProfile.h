#pragma once

#include "ObjectModel/Qor_ProductionSoftwareProfile.h"
#include "Wrapper/C/Qor_CBind_ProfileAnswers.h"

// The production tool's partial profile with the standard profile's answers where it
// leaves them to the tool: no used-device enumeration, no list update on a manual change,
// not offline.
class Qor_CBind_ProductionDefaults : public Qor_ProductionSoftwareProfile {
public:
    bool enumerateUsedDevice() const override { return false; }
    bool shouldBeDeletedByQor() const override { return true; }
    bool updateDeviceListOnManualChange(Qor_BusType) const override { return false; }
    bool isInInternetOfflineMode() const override { return false; }
};

// A production tool's profile answered by a caller's C record, as production tools register
// theirs: the exported producer functions then act (anywhere else they answer 31). A null
// field answers as the production profile does (OrbUsb only, every device closed before an
// enumeration) or, where it leaves the answer to the tool, as the standard profile.
class Qor_CBind_ProductionSoftwareProfile
    : public Qor_CBind_ProfileAnswers<Qor_CBind_ProductionDefaults> {
public:
    using Qor_CBind_ProfileAnswers::Qor_CBind_ProfileAnswers;
};
