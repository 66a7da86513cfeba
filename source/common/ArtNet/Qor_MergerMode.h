#pragma once

#include <cstdint>

// How a merger picks the frame it reports; 0, latest takes precedence, is the only one.
enum Qor_MergerMode : int32_t { Qor_MergerMode_Ltp = 0 };
