#pragma once

class Qor_DmxSecuredBuffer;

// Something the last received DMX frame can be read from.
class Qor_DmxIn {
public:
    virtual bool receiveDmx(Qor_DmxSecuredBuffer& buffer) = 0;
    virtual ~Qor_DmxIn() = default;
};
