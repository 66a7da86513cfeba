#pragma once

#include "Runtime/Qor_WString.h"

// The user agent the library's HTTP client sends with every request. It starts as
// "Qor/" and the library's version name; the library appends the application's
// software name once it is registered.
class Qor_DefaultUserAgent {
public:
    static Qor_WString get();
    static void set(const Qor_WString& userAgent);
};
