#pragma once

#include "Qor_DaliIndividualGroupBroadcast.h"

// Every gear of a line.
class Qor_DaliBroadcast : public Qor_DaliIndividualGroupBroadcast {
public:
    explicit Qor_DaliBroadcast(Qor_DaliOut* line) : Qor_DaliIndividualGroupBroadcast(line) {}
    ~Qor_DaliBroadcast() override = default;

    uint8_t getDaliAddress() override { return _addressByte; }
    uint8_t getDaliType() override { return Address_Broadcast; }

private:
    uint8_t _addressByte = 0xFE;
};
