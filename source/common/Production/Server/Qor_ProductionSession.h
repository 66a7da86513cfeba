#pragma once

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_String.h"

class Qor_HttpConnection;

// The process's session with the production server, shared by every producer: the
// connection (the connection manager owns it), the logged-in operator and the last
// production-information document. Credentials never reach a log line.
class Qor_ProductionSession {
public:
    static Qor_ProductionSession& get();

    // Overwrites the login and the password hash before forgetting them.
    void wipeCredentials();

    Qor_Mutex mutex{Qor_Mutex::Recursive};
    Qor_HttpConnection* connection = nullptr;
    Qor_String login;
    Qor_String sha256pwd;
    Qor_String productionInfoCache;
};
