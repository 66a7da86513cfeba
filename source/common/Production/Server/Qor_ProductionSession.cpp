#include "Production/Server/Qor_ProductionSession.h"

namespace {
void wipe(Qor_String& text) {
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}
}  // namespace

Qor_ProductionSession& Qor_ProductionSession::get() {
    static Qor_ProductionSession* session = new Qor_ProductionSession;
    return *session;
}

void Qor_ProductionSession::wipeCredentials() {
    wipe(login);
    wipe(sha256pwd);
}
