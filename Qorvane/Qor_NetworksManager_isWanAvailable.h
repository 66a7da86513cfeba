#pragma once

#include <cstdint>
#include <string>

namespace Qorvane {

// Whether the internet answers: one plain HTTP GET of the root page of the host in
// QOR_WAN_PROBE_HOST (a setting, empty by default), port QOR_WAN_PROBE_PORT (80), on a
// fresh connection, within 2 s. Any HTTP answer is true; no host, a bad setting, a refused
// or silent connection false. Nothing is logged, no last error is set, the body is dropped,
// redirects are not followed and only http is spoken.
bool Qor_NetworksManager_isWanAvailable();

// One probe of that address (as wanProbeUrl makes them); "" answers false at once.
bool probeWanUrl(const std::string& url);

// The probe's address for these settings, or "" when they name none (then nothing is sent).
std::string wanProbeUrl(const char* host, const char* port);

}  // namespace Qorvane
