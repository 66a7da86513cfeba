#pragma once

#include "OrbDevices/Parvo11/Qor_Parvo11FirmwareHolder.h"

// Model B's firmware: 2.00 of 2021-04-14, old keys 1.14 of 2021-02-18.
class Qor_Parvo11B_Firmware
    : public Qor_Parvo11FirmwareHolder<1618413465, 241624, 1613658843, 273900> {};
