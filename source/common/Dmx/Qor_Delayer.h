#pragma once

// Lets a sender's owner pause it between datagrams of a series.
class Qor_Delayer {
public:
    virtual ~Qor_Delayer() = default;
    virtual void delay() = 0;
};
