/*
 * Sets out the calls that configure a simulated Art-Net node, all pure virtual, and keeps one
 * piece of state of its own: the listeners to be told about new ports. Nothing in this class calls
 * emitOnNewPort, so the code that creates a port has to call it for the registered listeners to
 * hear of it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "ArtNet/Qor_ArtNetInterface.h"
#include "ArtNet/Qor_DmxMerger.h"
#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_ListenerManager.h"

class Qor_Device;

// How a client configures a node the library plays itself (interface type 18).
class Qor_VirtualArtNetInterface : public virtual Qor_ArtNetInterface {
public:
    class NewPortListener : public Qor_Listener {
    public:
        virtual void onNewPort(Qor_Device* device, uint32_t port, uint16_t portAddress) = 0;
    };

    // Only declared here; one source file has to define it. Static initialisers in other source
    // files may run before it is constructed.
    static const std::string DefaultEsta;

    // Qor_ArtNetInterface is a virtual base, so the most derived class runs its constructor, not
    // this one.
    Qor_VirtualArtNetInterface() = default;
    ~Qor_VirtualArtNetInterface() override = default;

    virtual void setReplyToPool(bool reply) = 0;
    virtual bool isReplyingToPool() const = 0;
    virtual void setOemCode(uint16_t code) = 0;
    virtual void setEstaName(const std::string& name) = 0;
    virtual void setStyle(StyleCode style) = 0;
    virtual void setArtNetProtocol(uint32_t protocol) = 0;
    virtual uint32_t addNewPort(PortType type, bool input, uint16_t inputAddress, bool output,
                                uint16_t outputAddress) = 0;
    virtual void removePort(uint32_t port) = 0;
    virtual void setAutomaticPortCreation(bool enable) = 0;
    virtual bool getAutomaticPortCreation() = 0;
    virtual Qor_DmxMerger<Qor_HostAddress>* getDmxInMerger(uint32_t port) = 0;
    virtual void setDmxInMerger(uint32_t port, Qor_DmxMerger<Qor_HostAddress>* merger) = 0;
    virtual void setPortAddress(uint32_t port, PortType type, bool input, uint16_t inputAddress,
                                bool output, uint16_t outputAddress) = 0;

    void addNewPortListener(NewPortListener* listener) { _newPortListeners.addListener(listener); }
    void removeNewPortListener(NewPortListener* listener) {
        _newPortListeners.removeListener(listener);
    }
    // Passes the three arguments on unchanged to onNewPort, so both signatures have to change
    // together.
    void emitOnNewPort(Qor_Device* device, uint32_t port, uint16_t portAddress) {
        _newPortListeners.emitListener(&NewPortListener::onNewPort, device, port, portAddress);
    }

private:
    Qor_ListenerManager<NewPortListener> _newPortListeners;
};
