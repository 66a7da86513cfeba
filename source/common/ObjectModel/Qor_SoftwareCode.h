#pragma once

#include <cstdint>

// Code of the application using the library. Apart from "not set", the library treats
// the values as opaque; a few device classes look at particular ones.
enum Qor_SoftwareCode : int32_t { Qor_SoftwareCode_NotSet = -1 };
