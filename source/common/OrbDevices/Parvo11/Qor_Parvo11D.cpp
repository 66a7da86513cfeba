#include "OrbDevices/Parvo11/Qor_Parvo11D.h"

const char* const Qor_Parvo11D::buttonNames[ButtonCount] = {"Next", "Previous", "Zone"};
