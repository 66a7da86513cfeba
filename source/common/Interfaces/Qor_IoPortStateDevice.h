#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoPortInterface.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"

// The port interface of a device that reports N state bytes (port inputs and buttons,
// active low), all released until the first report. The report arrives on a receiving
// thread while callers read on theirs: it is kept under a lock of its own, never the
// device mutex, which an exchange may hold while the report is delivered. The transports
// add how outputs are sent.
template <size_t N>
class Qor_IoPortStateDevice : public Qor_IoPortInterface {
public:
    using State = std::array<uint8_t, N>;

    Qor_IoPortStateDevice() { _state.fill(0xFF); }

    // A copy of the last state reported.
    State getState() const {
        Qor_MutexLocker locker(_stateLock);
        return _state;
    }

    bool readPort(unsigned int& value) override {
        value = static_cast<uint8_t>(~getState()[0]);
        return true;
    }
    unsigned int getMaxPortCount() const override { return 255; }
    unsigned int getSliderCount() const override { return 0; }
    std::string getSliderName(unsigned int) const override { return {}; }
    unsigned int getSliderMax(unsigned int) const override { return 0; }
    bool readSliderState(unsigned int, bool&, unsigned int&) override { return pNotSupported(); }
    unsigned int getEncoderCount() const override { return 0; }
    std::string getEncoderName(unsigned int) override { return {}; }
    bool getEncoderEvent(unsigned int, bool&, bool&, bool&) override { return pNotSupported(); }
    bool usePortPolling() override { return false; }

    // A report of another size is ignored and tells nobody.
    bool updateAllIoPort(const std::vector<uint8_t>& report) override {
        if (report.size() != N) return false;
        {
            Qor_MutexLocker locker(_stateLock);
            for (size_t i = 0; i < N; ++i) _state[i] = report[i];
        }
        emitChange();
        return true;
    }

protected:
    // Takes a state read by the transport without telling anybody yet.
    void pStoreState(const State& state) {
        Qor_MutexLocker locker(_stateLock);
        _state = state;
    }

private:
    mutable Qor_Mutex _stateLock{Qor_Mutex::Plain};
    State _state;
};
