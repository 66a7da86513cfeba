#pragma once

#include <ostream>

// A stream whose buffer is detached: every write fails silently and is discarded.
class Qor_NullOStream : public std::ostream {
public:
    static Qor_NullOStream& getInstance();

private:
    class NullBuffer : public std::streambuf {};
    Qor_NullOStream();
    NullBuffer _buffer;
};
