#pragma once

#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M_Firmware.h"

// 2021-03-23 10:56:36 UTC, 32908 bytes.
using Qor_Parvo9S_Firmware = Qor_Parvo9MFirmwareHolder<0x6059C964, 32908>;
