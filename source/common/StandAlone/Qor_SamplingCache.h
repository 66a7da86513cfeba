#pragma once

#include "Runtime/Qor_ApiObject.h"

// Where a scene found its previous sample, so that the next one at a later time continues
// from there. Owned by the caller of the sampling; each scene kind derives its own.
class Qor_SamplingCache : public Qor_ApiObject {
public:
    Qor_SamplingCache();
    ~Qor_SamplingCache() override;
};
