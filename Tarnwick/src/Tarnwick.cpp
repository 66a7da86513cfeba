/*
 * Routes debug lines to a replaceable sink and supplies the fixed texts for two exception types.
 * The sink lives in one process-wide object behind a mutex, starts out as standard output, and is
 * copied out for each line.
 */
#include "Tarnwick/Tarnwick.h"

#include <mutex>

#include "Diagnostics.h"
#include "Tarnwick/DMXTimerException.h"
#include "Tarnwick/GenericException.h"

namespace Tarnwick {
namespace {

struct Sink {
    std::mutex mutex;
    Tarnwick::DebugSink sink = Tarnwick::standardOutput();
};

Sink& debugSink() {
    // Created on first use and not destroyed, so lines can still be logged while other statics are
    // being torn down.
    static auto* sink = new Sink();
    return *sink;
}

}  // namespace

void Tarnwick::setDebugSink(DebugSink sink) {
    std::lock_guard<std::mutex> lock(debugSink().mutex);
    debugSink().sink = std::move(sink);
}

Tarnwick::DebugSink Tarnwick::standardOutput() {
    return [](const std::string& line) { printLine(line); };
}

// The sink runs on a copy, after the lock is released. It may therefore log or replace the sink
// itself without deadlock, and a sink just replaced may still finish a line on another thread. An
// empty sink drops the line.
void Tarnwick::debugLine(const std::string& line) {
    DebugSink sink;
    {
        std::lock_guard<std::mutex> lock(debugSink().mutex);
        sink = debugSink().sink;
    }
    if (sink) sink(line);
}

const char* DMXTimerException::messageOf(Case value) noexcept {
    switch (value) {
        case sdk_EXCEPTION__DMX_TIMER__TIMER_NOT_INITIALIZED:
            return "Thread is not initialized";
        case sdk_EXCEPTION__DMX_TIMER__DATA_NOT_INITIALIZED:
            return "Datas for timer are not initialized";
        case sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STARTED:
            return "Thread is already started";
        case sdk_EXCEPTION__DMX_TIMER__CANT_MODIFY_DATA_THREAD_STARTED:
            return "Please stop timer before initialising DMX datas";
        case sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STOPED:
            return "Timer is already stopped";
    }
    // Reached for a value outside the listed cases, so callers get an empty text and not a null
    // pointer.
    return "";
}

const char* GenericException::caseName(Case value) noexcept {
    switch (value) {
        case sdk_EXCEPTION__NO_EXCEPTION:
            return "sdk_EXCEPTION__NO_EXCEPTION";
        case sdk_EXCEPTION__INTERRUPT_THREAD:
            return "sdk_EXCEPTION__INTERRUPT_THREAD";
        case sdk_EXCEPTION__INSTANTIATE_SDK_EXCEPTION_WITHOUT_PARAMS:
            return "sdk_EXCEPTION__INSTANTIATE_SDK_EXCEPTION_WITHOUT_PARAMS";
        case sdk_EXCEPTION__INSTANCIATE_ABSTRACT_EXCEPTION:
            return "sdk_EXCEPTION__INSTANCIATE_ABSTRACT_EXCEPTION";
    }
    return "";
}

}  // namespace Tarnwick
