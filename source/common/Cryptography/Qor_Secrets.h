#pragma once

#include <string>
#include <vector>

#include "Runtime/Qor_ErrorCode.h"

// Device secrets the user provisions: per-model keys, IVs, moduli, DH constants
// and the login key prefix. They come from one file of `name = hex value` lines,
// found through QOR_SECRETS_FILE, else $XDG_CONFIG_HOME/Qorvane/secrets.conf
// (~/.config when unset). The file must not be readable by group or others.
// Values never appear in log lines or error messages; a missing value is an
// error, never a built-in fallback.
class Qor_Secrets {
public:
    // The bytes of `name`; false with the last error set when the file is absent,
    // unsafe, malformed, or has no such name (bytes is then cleared).
    static bool get(const std::string& name, std::vector<unsigned char>& bytes);
    // The same, but the value must have exactly `length` bytes (error 28 otherwise).
    static bool get(const std::string& name, void* out, size_t length);
    // The file get() reads, by the rule above; empty when no location can be found.
    static std::string getFilePath();
    // Sets the calling thread's last error as a secrets failure (a value of the wrong size
    // found by a caller counts as one too).
    static void setError(Qor_ErrorCode code, const std::string& message);
    // The calling thread's last error is the last secrets failure it met: an open that fails
    // so is the provisioning's fault, not the device's, which stays listed.
    static bool isLastErrorFromSecrets();
};
