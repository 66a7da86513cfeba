#pragma once

// Marks the second-generation button panels (Drune2A, Drune2B, Drune2C), so that a client can
// tell the family by a cast.
class Qor_Drune2 {
public:
    virtual ~Qor_Drune2() = default;
};
