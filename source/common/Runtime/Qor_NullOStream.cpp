#include "Runtime/Qor_NullOStream.h"

Qor_NullOStream::Qor_NullOStream() : std::ostream(&_buffer) {
    rdbuf(nullptr);  // detached: writes set badbit and go nowhere
}

Qor_NullOStream& Qor_NullOStream::getInstance() {
    static Qor_NullOStream instance;
    return instance;
}
