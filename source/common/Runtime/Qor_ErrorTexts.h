#pragma once

#include "Runtime/Qor_ErrorCode.h"

// The fixed texts of the error codes, constant-initialised so that no static
// initialisation order can observe an empty table. Index Qor_ErrorCodeCount is
// an empty end mark.
namespace Qor_ErrorTexts {
extern const char* const kTexts[static_cast<int>(Qor_ErrorCodeCount) + 1];
}
