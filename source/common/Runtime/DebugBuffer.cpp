/*
 * Gathers stream output in a fixed buffer and passes it to writeString() as one string when the
 * stream syncs or the buffer is full.
 */
#include "Runtime/DebugBuffer.h"

DebugBuffer::DebugBuffer(int size) {
    if (size > 0) {
        _buffer = new char[size];
        setp(_buffer, _buffer + size);
    } else {
        setp(nullptr, nullptr);
    }
}

DebugBuffer::~DebugBuffer() {
    // writeString is pure here: text still buffered cannot be delivered.
    _destroying = true;
    sync();
    delete[] _buffer;
}

int DebugBuffer::sync() {
    if (pbase() != pptr()) {
        const std::string text(pbase(), pptr());
        // Emptied before the call, so writeString() finds the buffer ready for new text.
        setp(pbase(), epptr());
        if (!_destroying) writeString(text);
    }
    return 0;
}

DebugBuffer::int_type DebugBuffer::overflow(int_type ch) {
    sync();
    // Any value other than eof, here 0, tells the stream that the write succeeded.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return 0;
    if (pbase() == epptr()) {
        writeString(std::string(1, traits_type::to_char_type(ch)));
    } else {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return 0;
}
