#pragma once

class Qor_OrbNetAbstractPacketWaiter;
class Qor_OrbNetWaiterDevice;

// Scope guard: removes a waiter from its device's dispatcher when the scope ends.
class Qor_PacketWaiterRemover {
public:
    Qor_PacketWaiterRemover(Qor_OrbNetAbstractPacketWaiter* waiter, Qor_OrbNetWaiterDevice* device)
        : _waiter(waiter), _device(device) {}
    Qor_PacketWaiterRemover(const Qor_PacketWaiterRemover&) = delete;
    Qor_PacketWaiterRemover& operator=(const Qor_PacketWaiterRemover&) = delete;
    ~Qor_PacketWaiterRemover();

private:
    Qor_OrbNetAbstractPacketWaiter* _waiter;
    Qor_OrbNetWaiterDevice* _device;
};
