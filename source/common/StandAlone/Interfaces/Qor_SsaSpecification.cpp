/*
 * Gives the abstract sampled specification its one out-of-line member, the destructor.
 */
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"

Qor_SsaSpecification::~Qor_SsaSpecification() = default;
