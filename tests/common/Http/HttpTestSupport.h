/*
 * Small helpers for the HTTP tests: a scoped environment variable, narrow to wide text, and a
 * substring check on the last error's description.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "Runtime/Qor_WString.h"

// Sets an environment variable for a scope and puts the old state back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        // Copied at once, because the setenv() below may invalidate the pointer getenv() returned.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Kept as a pointer, so the name must outlive this object.
    const char* _name;
    std::optional<std::string> _old;
};

inline Qor_WString wide(const std::string& text) {
    Qor_WString result;
    result.fromString(text);
    return result;
}

inline bool lastErrorMessageHas(const std::string& text) {
    return Qor_Object::getLastErrorDescription().find(text) != std::string::npos;
}
