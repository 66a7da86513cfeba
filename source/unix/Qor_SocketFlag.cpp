/*
 * Captures a socket's descriptor at construction, or -1 without one; later opening or closing is
 * not followed.
 */
#include "Network/Qor_SocketFlag.h"

#include "Network/Qor_Socket.h"
#include "Qor_SocketPlateform.h"

Qor_SocketFlag::Qor_SocketFlag(Qor_Socket* socket)
    : _socket(socket),
      _descriptor(socket && socket->getPlateform() ? socket->getPlateform()->descriptor.load()
                                                   : -1) {}
