#pragma once

namespace Qorvane {

// What an enumeration listener is handed for an error: a new, empty object per event; the
// library's number is not kept (read the last error on the failing call's thread instead).
class Qor_ErrorCode {};

}  // namespace Qorvane
