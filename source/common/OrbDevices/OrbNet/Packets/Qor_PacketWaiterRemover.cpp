#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"

#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"

Qor_PacketWaiterRemover::~Qor_PacketWaiterRemover() {
    if (_device && _waiter) _device->removePacketWaiter(_waiter);
}
