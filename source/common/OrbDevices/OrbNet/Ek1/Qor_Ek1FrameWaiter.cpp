#include "OrbDevices/OrbNet/Ek1/Qor_Ek1FrameWaiter.h"

Qor_Ek1FrameWaiter::Qor_Ek1FrameWaiter(const void* expected, size_t compareLength,
                                       Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAckPacketWaiter("Qor_Ek1FrameWaiter", 0, expected, compareLength, 1022, false,
                                device) {}
