#pragma once

#include <cstdint>

class Qor_Object;
class Qor_OrbUsbDevice;

// The vendor requests (code 0x21) of the link ciphers' USB transports: wIndex 0
// carries the public values (the device's read first, in 64-byte blocks, then
// the host's written), wIndex 1 the state byte and the switch-on request.
namespace Qor_OrbUsbCryptoRequests {

constexpr uint8_t Request = 0x21;
constexpr uint32_t TimeOutMs = 5000;

// Under the device's mutex; true when both transfers went through and the
// stack is ready. Nothing is written when the read failed.
bool exchange(Qor_OrbUsbDevice* device, const uint8_t* host, uint32_t hostLength, uint8_t* answer,
              uint32_t answerLength);
// The state byte as read (0 to 255), or -1 with a line on `logger`'s error stream
// (error 12 when closed, 54 without a transfer object). Messages name `className`.
int readState(Qor_OrbUsbDevice* device, const Qor_Object& logger, const char* className,
              const char* errorPath);
// One zero byte to wIndex 1; true when written and the stack is ready.
bool writeSwitch(Qor_OrbUsbDevice* device);
// The elliptic-curve transports' switch: nothing is sent to a closed device
// (a line on `logger`'s error stream), else writeSwitch.
bool switchOnIfOpen(Qor_OrbUsbDevice* device, const Qor_Object& logger);

}  // namespace Qor_OrbUsbCryptoRequests
