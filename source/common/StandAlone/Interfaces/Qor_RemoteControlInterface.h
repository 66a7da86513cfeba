/*
 * Defines the contract between code that controls a device live and the device class that speaks
 * its protocol. A session begins with startRemoteControlling and ends with stopRemoteControlling;
 * in between, commands go down through triggerScene and news comes back through StateListener.
 * Device classes supply the capabilities, limits, file reading and login, while the base holds the
 * session flags and the listener list. The flags are atomic because more than one thread uses
 * them.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoEventType.h"
#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_WString.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"

// Live control of a stand-alone device while it plays its stored show (interface type 14).
// Every live command of this base ends in one triggerScene call, which the device class
// turns into its protocol's message; the base only checks capability, then range, and
// packs the values.
class Qor_RemoteControlInterface : public Qor_Interface {
public:
    // -1 none, 0 a direct connection to the device (needs a login), 1 the ordinary one.
    using RemoteControlProtocol = int32_t;
    // The numbers index the table in getSceneActionNames, so they must stay gapless from 0. The
    // fixed underlying type lets a variable hold a number outside the list, which that function
    // answers with an empty string.
    enum SceneAction : int32_t {
        SceneOff = 0,
        SceneOn = 1,
        ScenePauseOff = 2,
        ScenePauseOn = 3,
        SceneReset = 4,
        SceneDimmerSet = 5,
        SceneSpeedSet = 6,
        SceneColorSet = 7,
        BlackOutOff = 8,
        BlackOutOn = 9,
        SceneSaturationSet = 10,
        SceneHueSet = 11,
    };
    using StatusId = int32_t;
    using StatusReport = std::multimap<StatusId, Qor_Variant>;

    // One scene in a zone's list, as readZonesMap fills it.
    struct SceneEntry {
        int32_t index = 0;
        std::string name;
    };

    // A zone-status reply from its offset 18, as the device sends it.
#pragma pack(push, 1)
    struct ZoneStatus {
        // The packed fields take 22 bytes and mirror the message, so their order, widths and
        // packing must not change.
        uint16_t zoneIndex = 0;
        uint16_t sceneIndex = 0;
        uint16_t status0 = 0;
        uint16_t status1 = 0;
        uint16_t status2 = 0;
        // Starts at byte 10 of the structure, which is byte 28 of the reply. Without packing it
        // would move to byte 12 and the structure would grow to 24 bytes.
        uint32_t status3 = 0;
        uint16_t status5 = 0;
        uint16_t status7[3] = {};
    };
#pragma pack(pop)

    // A listener must handle property changes and the closing of the connection; the two status
    // callbacks do nothing unless overridden.
    class StateListener : public Qor_Listener {
    public:
        virtual void onPropertyChange(const std::string& name, unsigned int value) = 0;
        virtual void onPropertyChange(const std::string& name, const Qor_WString& value) = 0;
        virtual void onNewZoneStatus(const ZoneStatus&) {}
        // The report comes by value, so a listener may keep or change its copy.
        virtual void onNewSaStatus(unsigned short, StatusReport) {}
        // Called by the base stop, and also from the interface's destructor if the session is
        // still running. In that case the device class part is already gone, so a listener must
        // not use the interface as a device here.
        virtual void onConnectionClosed(Qor_ErrorCode code) = 0;
    };

    Qor_RemoteControlInterface();
    ~Qor_RemoteControlInterface() override;

    std::string getInterfaceName() const override { return "Remote Control"; }
    virtual std::vector<std::string> getSupportedProperties() = 0;
    virtual std::vector<std::string> getSupportedEvents() = 0;
    virtual bool sendEvent(const std::string& control, const Qor_IoEventType& event,
                           unsigned short value) = 0;
    // True from start to stop, whether or not a login has succeeded.
    virtual bool isRemoteControlStarted() { return _started; }
    virtual bool readRemoteFile(const std::string& path, std::vector<uint8_t>& content) = 0;
    // Only records the request. The base neither sends values nor clears the flag; a device class
    // can read it through isEmitAllRequested.
    virtual void emitAllStatusValues() { _emitAllRequested = true; }
    // The target is a zone for value commands and a scene for scene commands. Dimmer, saturation
    // and hue use value1, speed uses value2 and colour uses packedValue; unused arguments have all
    // bits set. For example, setDimmer(2, 100) arrives as SceneDimmerSet, 2, 100, 0xFFFF,
    // 0xFFFFFFFF.
    virtual bool triggerScene(SceneAction action, unsigned int target, unsigned short value1,
                              unsigned short value2, unsigned int packedValue) = 0;
    // The base never sets _authenticated to true, so an implementation has to do so after a
    // successful login for getAuthenticationStatus to report 3.
    virtual bool remoteAuthenticate(const std::string& credential) = 0;
    virtual std::set<Qor_IoEventType> getSupportedEventsTypes(std::string control) = 0;
    // An override should still call the base version, which resets the login and sets the flags
    // that the other methods read.
    virtual bool startRemoteControlling(RemoteControlProtocol protocol);
    // The code is handed to the listeners as the reason for the closing.
    virtual void stopRemoteControlling(Qor_ErrorCode code);
    virtual RemoteControlProtocol getRemoteControlProtocol() const { return _protocol; }
    virtual unsigned short getMaxValueSlider() = 0;
    virtual bool disableHorizontalSlider() = 0;
    virtual bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                              std::map<unsigned int, std::string>& zoneNames) = 0;
    // Also returns the identifier of the show, so a caller can tell which show the zones belong
    // to.
    virtual bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                              std::map<unsigned int, std::string>& zoneNames,
                              Qor_System::UuidRfc4122& showUuid) = 0;
    // The setters ask for the capability and the matching maximum together, before pCheck runs. A
    // maximum must therefore be answerable even when the feature is not supported.
    virtual bool isColorSupported() const = 0;
    virtual bool isDimmerSupported() const = 0;
    virtual bool isSpeedSupported() const = 0;
    virtual bool isHueSupported() const = 0;
    virtual bool isSaturationSupported() const = 0;
    virtual bool isExtraColorSupported() const = 0;
    // Maxima are inclusive. This one applies to red, green and blue alike, and above 255 the
    // packed components would overlap.
    virtual unsigned int getMaxColorValue() const = 0;
    virtual unsigned int getMaxDimmerValue() const = 0;
    virtual unsigned int getMaxSpeedValue() const = 0;
    // Returned as 32 bits, but setHue sends only 16, so it must not exceed 65535.
    virtual unsigned int getMaxHueValue() const = 0;
    virtual unsigned int getMaxSaturationValue() const = 0;
    virtual unsigned int getMaxExtraColorCount() const = 0;
    virtual unsigned int getMaxExtraColorValue() const = 0;
    // The defaults are for callers; the base setters do not use them.
    virtual unsigned int getDefaultColorValue() const = 0;
    virtual unsigned int getDefaultDimmerValue() const = 0;
    virtual unsigned int getDefaultSpeedValue() const = 0;
    virtual unsigned int getDefaultHueValue() const = 0;
    virtual unsigned int getDefaultSaturationValue() const = 0;
    virtual unsigned int getDefaultExtraColorValue() const = 0;
    virtual bool setColor(unsigned short zone, unsigned short red, unsigned short green,
                          unsigned short blue);
    virtual bool setDimmer(unsigned short zone, unsigned short value);
    virtual bool setSaturation(unsigned short zone, unsigned short value);
    virtual bool setHue(unsigned short zone, unsigned int value);
    virtual bool setSpeed(unsigned short zone, unsigned short value);
    // The base version refuses without asking isExtraColorSupported, so a device class that
    // answers true there must override this too.
    virtual bool setExtraColor(unsigned short zone, unsigned short index, unsigned short value);
    virtual bool stopScene(unsigned short scene);
    virtual bool startScene(unsigned short scene);
    virtual bool pauseScene(unsigned short scene);
    virtual bool resumeScene(unsigned short scene);
    virtual bool resetScene(unsigned short scene);
    virtual bool setBlackout(bool on);
    virtual bool setBlackoutOn();
    virtual bool setBlackoutOff();
    // Goes with getPriority and setPriority: a device class that answers true must override those
    // as well, since the base versions only refuse. The same holds for the scene modifier mode
    // below.
    virtual bool isPrioritySupported() { return false; }
    virtual bool isSceneModifierModeSupported() { return false; }
    virtual uint8_t getPriority() const;
    virtual void setPriority(uint8_t priority);
    virtual Qor_NsaSpecification::SceneModifierMode getSceneModifierMode() const;
    virtual void setSceneModifierMode(Qor_NsaSpecification::SceneModifierMode mode);
    virtual void updateStatus(unsigned int index) = 0;
    virtual void updateAllStatus() = 0;

    void addListener(StateListener* listener) { _listeners.addListener(listener); }
    void removeListener(StateListener* listener) { _listeners.removeListener(listener); }
    void emitOnPropertyChange(const std::string& name, unsigned int value);
    void emitOnPropertyChange(const std::string& name, const Qor_WString& value);
    void emitZoneStatus(const ZoneStatus& status);
    void emitSaStatus(unsigned short zone, const StatusReport& values);
    void emitOnConnectionClosed(Qor_ErrorCode code);

    // A second spelling of the same call. It is not virtual but forwards to the virtual one, so a
    // device class's override still runs.
    bool startRemoteControling(RemoteControlProtocol protocol) {
        return startRemoteControlling(protocol);
    }
    bool isAuthenticated() const { return _authenticated; }
    int getAuthenticationStatus() const;
    bool isEmitAllRequested() const { return _emitAllRequested; }

    static std::string getSceneActionNames(SceneAction action);
    static std::set<Qor_IoEventType> getStandardSupportedEventsForButtons();
    static std::set<Qor_IoEventType> getStandardSupportedEventsForSlider();
    static std::set<Qor_IoEventType> getStandardSupportedEventsForLowLevelButtons();

protected:
    // Read by the receiving threads of the device classes, written by start and stop.
    std::atomic<bool> _started{false};
    // Stays at -1 until the first start. Stop leaves the last protocol in place, so it says
    // nothing about a running session without _started.
    std::atomic<RemoteControlProtocol> _protocol{-1};
    Qor_ListenerManager<StateListener> _listeners;
    std::atomic<bool> _emitAllRequested{false};
    // Cleared by both start and stop, so a login never carries over to the next session.
    std::atomic<bool> _authenticated{false};

    // The capability check before the range check; false with 19 or 23.
    static bool pCheck(bool supported, unsigned int value, unsigned int maximum);
};
