#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "ObjectModel/Qor_Device.h"
#include "Production/Procedure/Qor_ProductionInterfaceOf.h"
#include "Production/Procedure/Qor_ProductionStep.h"
#include "Runtime/Qor_ErrorCode.h"

// What every step keeps: its outcome, its fixed facts and, when abortable, the flag the
// wait loops read.
class Qor_ProductionStepCommon : public Qor_ProductionStep {
public:
    Qor_ProductionStepCommon(const wchar_t* text, Producer::ProductionStepType type, bool blocking,
                             bool abortable);

    bool abortTest() override;
    Qor_WString getTextInfo() override { return _text; }
    Qor_WString getErrorDescription() override { return _errorDescription; }
    int32_t getErrorCode() override { return _errorCode; }
    Producer::ProductionStepType getStepType() override { return _type; }
    bool isBlockingStep() override { return _blocking; }

protected:
    enum class Turn { Again, Done, Failed };

    // Records the failure and returns false; a failure never carries code 0.
    bool fail(int32_t code, const std::string& description);
    // The same with the error the failing library call left.
    bool failWithLastError(const std::string& description);
    bool isAborted() const { return _abort.load(); }
    // Runs turns until one is Done or Failed, the limit passes or the step is aborted;
    // `turn` gets the seconds left. Again turns end with the pause.
    Turn waitTurns(uint32_t limitSeconds, uint32_t pauseMs,
                   const std::function<Turn(uint32_t secondsLeft)>& turn);
    static void pause(uint32_t milliseconds);
    static bool supports(Qor_Device* device, Qor_InterfaceType type) {
        return device && device->isInterfaceSupported(type);
    }
    // The device's interface of that type, null when it has none.
    template <class T>
    static T* interfaceOf(Qor_Device* device, Qor_InterfaceType type) {
        return Qor_ProductionInterfaceOf<T>(device, type);
    }

    Qor_WString _text;

private:
    Producer::ProductionStepType _type;
    bool _blocking, _abortable;
    int32_t _errorCode = 0;
    Qor_WString _errorDescription;
    std::atomic<bool> _abort{false};
};
