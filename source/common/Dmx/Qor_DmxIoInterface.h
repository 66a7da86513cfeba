#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxUniverse.h"
#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"

class Qor_Device;

// The DMX input/output face of a device: its universes, built on first use and owned here,
// their IO modes saved and restored around stand-alone playback and disconnection, and the
// listeners told when a device's DMX configuration changes.
class Qor_DmxIoInterface : public Qor_Interface {
public:
    class Qor_DmxIoConfigurationChangeListener : public Qor_Listener {
    public:
        virtual void onDmxIoConfigurationChange(Qor_Device* device) = 0;
    };

    Qor_DmxIoInterface();
    Qor_DmxIoInterface(const Qor_DmxIoInterface&) = delete;
    Qor_DmxIoInterface& operator=(const Qor_DmxIoInterface&) = delete;
    ~Qor_DmxIoInterface() override;

    std::string getInterfaceName() const override;
    // The model builds universe i; a device without ports keeps these defaults.
    virtual Qor_DmxUniverse* buildDmxUniverse(uint32_t index);
    virtual uint32_t getUniversesCount();
    virtual bool areAllPortsFemale();
    // Builds the universe on first request; error 23 and null past the port count.
    virtual Qor_DmxUniverse* getDmxUniverse(uint32_t index);
    // The transport applies its universes' IO modes; error 19 in the base.
    virtual bool setDmxIoMode();
    virtual bool saveDmxTuning();
    virtual bool waitForPendingDmxOut(uint64_t timeoutMs);
    virtual std::list<Qor_DmxUniverse*> whichUniversesAreRdmCompatible();

    // The slot without building it; error 23 past the port count.
    Qor_DmxUniverse* pGetDmxUniverse(uint32_t index);

    // Remembers every universe's IO mode (-1 for an empty slot), replacing an earlier backup.
    virtual void backUpDmxIoMode();
    // Writes -1 into every built universe, without telling the transport.
    virtual void setDmxIoModeUnknow();
    // Gives every universe its remembered mode through setIoMode; -1 and empty slots skipped.
    virtual void restoreDmxIoMode();

    void addDmxIoConfigurationChangeListener(Qor_DmxIoConfigurationChangeListener* listener);
    void removeDmxIoConfigurationChangeListener(Qor_DmxIoConfigurationChangeListener* listener);
    void emitOnDmxIoConfigurationChange(Qor_Device* device);

    const std::vector<Qor_DmxUniverse::Qor_IoMode>& getSavedIoModes() const {
        return _savedIoModes;
    }

protected:
    // Deletes every built universe; models whose universes need their device call it first.
    void deleteDmxUniverses();

private:
    Qor_DmxUniverse* pSlot(uint32_t index, bool build);

    std::vector<Qor_DmxUniverse*> _universes;
    std::vector<Qor_DmxUniverse::Qor_IoMode> _savedIoModes;
    Qor_Mutex _universesMutex{Qor_Mutex::Recursive};
    Qor_ListenerManager<Qor_DmxIoConfigurationChangeListener> _listeners;
};
