#pragma once

#include <vector>

#include "Qor_DaliIndividualGroupBroadcast.h"
#include "Runtime/Qor_ApiObject.h"

class Qor_DaliFixture;

// One of the 16 groups of a line.
class Qor_DaliGroup : public Qor_ApiObject, public Qor_DaliIndividualGroupBroadcast {
public:
    explicit Qor_DaliGroup(Qor_DaliOut* line);
    Qor_DaliGroup(uint8_t number, const std::vector<Qor_DaliFixture*>& fixtures, Qor_DaliOut* line);
    ~Qor_DaliGroup() override = default;

    uint8_t getDaliAddress() override { return _addressByte; }
    uint8_t getDaliType() override { return Address_Group; }
    // Fixtures of the list given at construction; adding or removing gear leaves it.
    virtual uint8_t getGroupCount() { return static_cast<uint8_t>(_fixtures.size()); }
    virtual bool addFixture(Qor_DaliFixture* fixture);
    virtual bool removeFixture(Qor_DaliFixture* fixture);

    uint8_t getGroupNumber() const { return _number; }

private:
    uint8_t _number = 0;
    uint8_t _addressByte = 0;
    std::vector<Qor_DaliFixture*> _fixtures;
};
