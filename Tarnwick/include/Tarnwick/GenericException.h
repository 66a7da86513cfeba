#pragma once

#include <cstdint>

#include "Tarnwick/SdkException.h"

namespace Tarnwick {

// The framework's general error vocabulary for its clients; nothing of the
// framework raises it. Its text is the case name.
class GenericException : public SdkException {
public:
    enum Case : uint8_t {
        sdk_EXCEPTION__NO_EXCEPTION,
        sdk_EXCEPTION__INTERRUPT_THREAD,
        sdk_EXCEPTION__INSTANTIATE_SDK_EXCEPTION_WITHOUT_PARAMS,
        sdk_EXCEPTION__INSTANCIATE_ABSTRACT_EXCEPTION,
    };
    explicit GenericException(Case value) : SdkException(caseName(value)), m_case(value) {}
    Case value() const noexcept { return m_case; }
    bool operator==(Case other) const noexcept { return m_case == other; }
    bool operator==(const GenericException& other) const noexcept { return m_case == other.m_case; }
    static const char* caseName(Case value) noexcept;

private:
    Case m_case;
};

}  // namespace Tarnwick
