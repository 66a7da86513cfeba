#pragma once

#include "Tarnwick/GenericController.h"
#include "Tarnwick/PairRule.h"

namespace Tarnwick {

// The iris of a fixture: opened and closed to a value, and its pulse effects.
class IrisController : public GenericController {
public:
    using GenericController::GenericController;

    void open(int64_t value, bool needToUpdate);
    void close(bool needToUpdate) { open(0, needToUpdate); }
    void pulseOpen(int64_t value, bool needToUpdate);
    void pulseClose(int64_t value, bool needToUpdate);
    void pulseRandom(int64_t value, bool needToUpdate);

    // The value's byte mapped into the preset's range, rounded, held inside it.
    int64_t calculateValueOn16Bits(const PresetRef& preset, int64_t value) const;

private:
    template <class Keep>
    void write(int64_t value, bool needToUpdate, Keep keep);
    PairRule m_pair;
};

}  // namespace Tarnwick
