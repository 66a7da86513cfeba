#pragma once

#include <streambuf>
#include <string>

// Stream buffer that hands flushed text to a subclass: the buffered text on
// every sync, one character at a time when built with size 0. A subclass
// should call sync() in its own destructor: the base's final sync can no
// longer reach the subclass's writeString.
class DebugBuffer : public std::streambuf {
public:
    explicit DebugBuffer(int size);
    DebugBuffer(const DebugBuffer&) = delete;
    DebugBuffer& operator=(const DebugBuffer&) = delete;
    ~DebugBuffer() override;

protected:
    int sync() override;
    int_type overflow(int_type ch) override;
    virtual void writeString(const std::string& text) = 0;

private:
    char* _buffer = nullptr;
    bool _destroying = false;
};
