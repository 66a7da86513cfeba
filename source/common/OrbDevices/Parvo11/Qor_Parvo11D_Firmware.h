#pragma once

#include "OrbDevices/Parvo11/Qor_Parvo11FirmwareHolder.h"

// Model D's firmware: 2.00 of 2021-04-14, old keys 1.14 of 2021-02-18.
class Qor_Parvo11D_Firmware
    : public Qor_Parvo11FirmwareHolder<1618413469, 242256, 1613658896, 274660> {};
