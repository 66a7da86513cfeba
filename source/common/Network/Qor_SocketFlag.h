#pragma once

class Qor_Socket;

// One entry of a select set. Entries order by socket object, so a set holds a
// socket once; select only ever raises the flag, so it is mutable inside a set.
class Qor_SocketFlag {
public:
    explicit Qor_SocketFlag(Qor_Socket* socket);

    bool getFlag() const { return _flag; }
    Qor_Socket* getSocket() const { return _socket; }
    int getDescriptor() const { return _descriptor; }
    void setFlag(bool flag) const { _flag = flag; }

    bool operator<(const Qor_SocketFlag& other) const { return _socket < other._socket; }

private:
    Qor_Socket* _socket;
    mutable bool _flag = false;
    int _descriptor;
};
