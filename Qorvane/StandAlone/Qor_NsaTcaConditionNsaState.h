#pragma once

#include "Qorvane/StandAlone/Qor_NsaTcaCondition.h"

namespace Qorvane {

class Qor_NsaScene;
class Qor_NsaTca;
class Qor_NsaZone;

// Show-state conditions. The scene or zone already belongs to the rule's show: the
// library takes its position in that show when the condition is made.

class Qor_NsaTcaConditionNsaStateIsPlaying : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionNsaStateIsPlaying(const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene);
};

class Qor_NsaTcaConditionNsaStateIsPaused : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionNsaStateIsPaused(const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene);
};

class Qor_NsaTcaConditionNsaStateIsStopped : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionNsaStateIsStopped(const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene);
};

class Qor_NsaTcaConditionNsaStateIsAboutToStop : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionNsaStateIsAboutToStop(const Qor_NsaTca& nsaTca,
                                             const Qor_NsaScene& nsaScene);
};

class Qor_NsaTcaConditionNsaStateIsPlayingInZone : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionNsaStateIsPlayingInZone(const Qor_NsaTca& nsaTca,
                                               const Qor_NsaZone& nsaZone);
};

// The scene is not used: blackout is the show's.
class Qor_NsaTcaConditionNsaStateIsBlackoutOn : public Qor_NsaTcaCondition {
public:
    Qor_NsaTcaConditionNsaStateIsBlackoutOn(const Qor_NsaTca& nsaTca, const Qor_NsaScene& nsaScene);
};

}  // namespace Qorvane
