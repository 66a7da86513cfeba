#pragma once

class Qor_DmxSecuredBuffer;

// Something a DMX frame can be sent to: a universe's output face.
class Qor_DmxOut {
public:
    virtual bool sendDmx(const Qor_DmxSecuredBuffer& buffer) = 0;
    virtual ~Qor_DmxOut() = default;
};
