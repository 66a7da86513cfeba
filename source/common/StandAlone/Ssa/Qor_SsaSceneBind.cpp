/*
 * Presents a computed scene through the sampled scene interface by forwarding to the wrapped scene
 * and recalculating loops, cycle length and size. The wrapped scene is held by plain pointer and
 * read at each call, so it must outlive the view.
 */
#include "StandAlone/Ssa/Qor_SsaSceneBind.h"

#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

Qor_SsaSceneBind::Qor_SsaSceneBind(Qor_SsaShow* show, Qor_CsaScene* wrapped)
    : Qor_AbstractSsaScene(show), _wrapped(wrapped) {}

Qor_SsaSceneBind::~Qor_SsaSceneBind() = default;

uint32_t Qor_SsaSceneBind::getLoopCount() const { return _wrapped->getLoopCount() > 0 ? 1 : 0; }

bool Qor_SsaSceneBind::isJumpedScene() const { return _wrapped->isJumpedScene(); }

bool Qor_SsaSceneBind::isValid() const { return _wrapped->isValid(); }

Qor_WString Qor_SsaSceneBind::getName() const { return _wrapped->getName(); }

std::istream* Qor_SsaSceneBind::getPicture() const { return _wrapped->getPicture(); }

// An endless scene keeps its plain cycle. A finite one is unrolled: a cycle of 1000 with 3 loops
// and a first fade of 200 gives 2800.
uint64_t Qor_SsaSceneBind::getDurationCycle() const {
    const uint64_t cycle = _wrapped->getDurationCycle();
    if (getLoopCount() == 0) return cycle;
    if (_wrapped->getStepsCount() == 0) return 0;
    const uint64_t all = cycle * _wrapped->getLoopCount();
    const Qor_CsaStep* first = _wrapped->getStep(0);
    const uint64_t fade = first ? first->getFadeTime() : 0;
    // The comparison keeps the unsigned subtraction from wrapping when the fade is longer than all
    // loops together.
    return all > fade ? all - fade : 0;
}

unsigned char Qor_SsaSceneBind::getValueAt(unsigned long channel, unsigned long long time) const {
    const Qor_Show* source = _wrapped->getShow();
    if (!source || channel >= source->getChannelsCount()) return 0;
    return _wrapped->getValueAt(channel, time);
}

uint64_t Qor_SsaSceneBind::getDuration() const { return _wrapped->getDuration(); }

uint64_t Qor_SsaSceneBind::getMemorySize() const {
    const uint32_t frequency = _frequency();
    uint64_t total = 0;
    for (size_t i = 0; i < _wrapped->getStepsCount(); ++i) {
        const Qor_CsaStep* step = _wrapped->getStep(i);
        if (!step) continue;
        // Only the fade is counted as sampled, plus one sample: a fade of 100 at frequency 40
        // gives 3, so 10 channels take (10 + 2) * 3 = 36. A frequency of 0 counts one sample and
        // avoids the division.
        const uint64_t samples = frequency ? step->getFadeTime() / frequency + 1 : 1;
        total += (step->getChannelsCount() + 2) * samples;
    }
    return total;
}

bool Qor_SsaSceneBind::getFadeTransition() const { return _wrapped->getFadeTransition(); }

// Changes the wrapped scene itself, not just this view of it.
void Qor_SsaSceneBind::setChannelsCount(unsigned long count) { _wrapped->setChannelsCount(count); }

uint32_t Qor_SsaSceneBind::pFirstFade() const {
    if (!_wrapped->getFadeTransition() || _wrapped->getStepsCount() == 0) return 0;
    const Qor_CsaStep* first = _wrapped->getStep(0);
    return first ? first->getFadeTime() : 0;
}
