#pragma once

#include <sys/socket.h>

// The record of an address: the platform's generic socket address storage.
class Qor_HostAddressPlateform {
public:
    sockaddr_storage storage{};
};

static_assert(sizeof(sockaddr_storage) == 128, "address record is 128 bytes");
