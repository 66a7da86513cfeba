#include "Production/Procedure/Qor_ProductionStepCommon.h"

#include "Production/TestSteps/Qor_ProductionClock.h"
#include "Runtime/Qor_Object.h"

Qor_ProductionStepCommon::Qor_ProductionStepCommon(const wchar_t* text,
                                                   Producer::ProductionStepType type, bool blocking,
                                                   bool abortable)
    : _text(text), _type(type), _blocking(blocking), _abortable(abortable) {}

bool Qor_ProductionStepCommon::abortTest() {
    if (!_abortable) return false;
    _abort.store(true);
    return true;
}

bool Qor_ProductionStepCommon::fail(int32_t code, const std::string& description) {
    // A failure recorded as code 0 would read as a pass in the tool's result records.
    _errorCode = code == Qor_Error_NoError ? Qor_Error_Qor_TestFailed : code;
    _errorDescription.fromUtf8String(description);
    return false;
}

bool Qor_ProductionStepCommon::failWithLastError(const std::string& description) {
    return fail(Qor_Object::getLastError(), description);
}

void Qor_ProductionStepCommon::pause(uint32_t milliseconds) {
    Qor_ProductionClock::get().sleepMs(milliseconds);
}

Qor_ProductionStepCommon::Turn Qor_ProductionStepCommon::waitTurns(
    uint32_t limitSeconds, uint32_t pauseMs,
    const std::function<Turn(uint32_t secondsLeft)>& turn) {
    Qor_ProductionClock& clock = Qor_ProductionClock::get();
    const uint64_t start = clock.monotonicMs();
    for (;;) {
        const uint64_t elapsed = (clock.monotonicMs() - start) / 1000;
        if (elapsed >= limitSeconds || isAborted()) return Turn::Again;
        const Turn result = turn(static_cast<uint32_t>(limitSeconds - elapsed));
        if (result != Turn::Again) return result;
        if (pauseMs) pause(pauseMs);
    }
}
