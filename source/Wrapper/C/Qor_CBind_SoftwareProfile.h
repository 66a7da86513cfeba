#pragma once

#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "Wrapper/C/Qor_CBind_ProfileAnswers.h"

// A software profile answered by a caller's C record; a null field answers as
// the standard profile.
class Qor_CBind_SoftwareProfile : public Qor_CBind_ProfileAnswers<Qor_StandardSoftwareProfile> {
public:
    using Qor_CBind_ProfileAnswers::Qor_CBind_ProfileAnswers;
};
