#include "OrbDevices/Varn/Qor_Varn2A.h"

const char* const Qor_Varn2A::buttonNames[ButtonCount] = {"Next", "Previous", "Zone", "Bootloader"};
const wchar_t* const Qor_Varn2A::DriveNames[DriveCount] = {L"SD card"};

Qor_Varn2A::Qor_Varn2A() = default;

Qor_Varn2A::~Qor_Varn2A() = default;
