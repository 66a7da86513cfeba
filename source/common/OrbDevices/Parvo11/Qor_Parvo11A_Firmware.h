#pragma once

#include "OrbDevices/Parvo11/Qor_Parvo11FirmwareHolder.h"

// Model A's firmware: 2.00 of 2021-04-14, old keys 1.14 of 2021-02-18.
class Qor_Parvo11A_Firmware
    : public Qor_Parvo11FirmwareHolder<1618413463, 243228, 1613658775, 275500> {};
