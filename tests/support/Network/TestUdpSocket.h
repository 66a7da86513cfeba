#pragma once

#include <cstdint>
#include <string>

// A UDP socket of the test's own, bound to the IPv4 address text (empty: any address) and
// port in the calling thread's namespace, with address reuse and broadcast allowed;
// -1 when it cannot be made.
int bindTestUdpSocket(const std::string& address, uint16_t port);
