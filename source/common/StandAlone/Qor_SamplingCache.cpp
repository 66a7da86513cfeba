/*
 * Defines the defaulted constructor and destructor of the sampling cache base.
 */
#include "Qor_SamplingCache.h"

Qor_SamplingCache::Qor_SamplingCache() = default;
Qor_SamplingCache::~Qor_SamplingCache() = default;
