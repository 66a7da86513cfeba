#pragma once

#include <cstdint>
#include <vector>

// CRC-16 with polynomial 0x1021, most significant bit first. The buffer forms
// start at 0xFFFF without final inversion (CRC-16/CCITT-FALSE).
class Qor_CRC {
public:
    // Entry i is the CRC of the byte i starting from 0.
    static const uint32_t Crc16Tab[256];

    // One step; the caller chooses the start value.
    static uint16_t CRC16(uint8_t byte, uint16_t crc);
    static uint16_t CRC16(const uint8_t* buffer, uint64_t length);
    static uint16_t CRC16(const std::vector<unsigned char>& bytes);
};
