#pragma once

// The pipe that wakes a select from another thread. An end of 0 is absent.
class Qor_InterruptSelect {
public:
    Qor_InterruptSelect() = default;
    Qor_InterruptSelect(const Qor_InterruptSelect&) = delete;
    Qor_InterruptSelect& operator=(const Qor_InterruptSelect&) = delete;
    ~Qor_InterruptSelect() { close(); }

    bool open();
    void close();
    bool isNull() const { return _readEnd == 0 && _writeEnd == 0; }
    int getReadEnd() const { return _readEnd; }
    int getWriteEnd() const { return _writeEnd; }

private:
    int _readEnd = 0;
    int _writeEnd = 0;
};
