/*
 * Reports failures of the DMX clock as a case plus its text: the constructor passes messageOf's
 * text to SdkException and keeps the case, so a catcher can compare the exception directly with an
 * enumerator.
 */
#pragma once

#include <cstdint>

#include "Tarnwick/SdkException.h"

namespace Tarnwick {

class DMXTimerException : public SdkException {
public:
    enum Case : uint8_t {
        sdk_EXCEPTION__DMX_TIMER__TIMER_NOT_INITIALIZED,
        sdk_EXCEPTION__DMX_TIMER__DATA_NOT_INITIALIZED,
        sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STARTED,
        sdk_EXCEPTION__DMX_TIMER__CANT_MODIFY_DATA_THREAD_STARTED,
        sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STOPED,
    };
    explicit DMXTimerException(Case value) : SdkException(messageOf(value)), m_case(value) {}
    Case value() const noexcept { return m_case; }
    bool operator==(Case other) const noexcept { return m_case == other; }
    // Static, because the constructor calls it before m_case is set.
    static const char* messageOf(Case value) noexcept;

private:
    Case m_case;
};

}  // namespace Tarnwick
