#include "OrbDevices/Parvo11/Qor_Parvo11B.h"

const char* const Qor_Parvo11B::buttonNames[ButtonCount] = {"Next", "Previous", "Zone"};
