#pragma once

namespace Plendra {

class Signal;

// Told when a signal completes a period.
class SignalProtocol {
public:
    virtual ~SignalProtocol() = default;
    virtual void signalPeriodEnded(Signal& signal, double timeMs) = 0;
};

}  // namespace Plendra
