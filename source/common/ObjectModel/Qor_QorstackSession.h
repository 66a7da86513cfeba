#pragma once

// Destroys the library object at process exit. The library makes one static
// instance on its first getInstance call.
class Qor_QorstackSession {
public:
    Qor_QorstackSession() = default;
    Qor_QorstackSession(const Qor_QorstackSession&) = delete;
    Qor_QorstackSession& operator=(const Qor_QorstackSession&) = delete;
    ~Qor_QorstackSession();
};
