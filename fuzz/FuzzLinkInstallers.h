#pragma once

#include "StandAlone/Nsa/Qor_NsaCsaShowWriter.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaRuleSupport.h"

// The library installs the rules of network shows and the older devices' show writers from
// objects nothing else names; a fuzz target links the library as a static archive, which leaves
// them out unless the entry names them: every show with a rule then failed to read, and every
// rule call of the exported interface failed at its handle.
inline void fuzzLinkInstallers() {
    static const Qor_NsaTcaRuleSupport rules;
    static const Qor_NsaCsaShowWriter writers;
    (void)rules;
    (void)writers;
}
