/*
 * Declares the object that stands for one responder: its cached properties and the requests that
 * read or change them. The plain getters return the cache without any traffic, so they show
 * defaults until updateAllFixtureInfos or a matching GET has run. Requests travel through the
 * controller, which also creates and deletes these objects. The accessors take no lock, so reading
 * during an update needs care by the caller.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "Rdm/Qor_RdmConstant.h"
#include "Runtime/Qor_ApiObject.h"

// The header holds only pointers to the controller, so a declaration is enough.
class Qor_Rdm;

// One responder found by a controller's discovery, with a cache of what GET replies told.
// The controller owns it. Replies are decoded only as far as their bytes go.
class Qor_RdmFixture : public Qor_RdmConstant, public virtual Qor_ApiObject {
public:
    // One record of a STATUS_MESSAGES reply. The description is not part of that reply and stays
    // empty until getStatusIdDescription fetches it.
    struct StatusMessage {
        uint16_t subDevice = 0;
        int32_t statusType = 0;
        uint16_t statusMessageId = 0;
        std::string description;
        uint16_t dataValue1 = 0;
        uint16_t dataValue2 = 0;
    };

    // Created with defaults when DEVICE_INFO gives the sensor count, then filled by two separate
    // replies, SENSOR_DEFINITION and SENSOR_VALUE. Until the definition arrives, number is 0 for
    // every sensor.
    struct Sensor {
        uint8_t number = 0;
        int32_t type = 0x7F;
        sensorUnit unit{"UNITS_NONE", "CONTACTS", ""};
        sensorUnitPrefix prefix{"PREFIX_NONE", ""};
        // Signed, as the responder sends them: a temperature below zero stays below zero.
        int16_t presentValue = 0, lowestValue = 0, highestValue = 0, recordedValue = 0;
        int16_t rangeMinimum = 0, rangeMaximum = 0, normalMinimum = 0, normalMaximum = 0;
        uint8_t recordedValueSupport = 0;
        std::string description;
    };

    // The controller pointer is kept and used for each request, so the controller must outlive the
    // fixture.
    Qor_RdmFixture(Qor_Rdm* controller, uint64_t uid);
    // The controller's list and map refer to a fixture by address and delete it through that, so
    // copies are ruled out.
    Qor_RdmFixture(const Qor_RdmFixture&) = delete;
    Qor_RdmFixture& operator=(const Qor_RdmFixture&) = delete;
    ~Qor_RdmFixture() override;

    bool updateAllFixtureInfos();
    // False without sending nor an error for a parameter the fixture does not support.
    bool sendAndParse(RdmCommandClass commandClass, RdmPid pid, std::vector<uint8_t> data);
    // Decodes a GET reply into the cache; other command classes change nothing.
    void parseResponse(RdmCommandClass commandClass, RdmPid pid, const std::vector<uint8_t>& data);
    // Both sensor updates send nothing while the sensor list is empty, so DEVICE_INFO has to come
    // first.
    void updateSensorsDef();
    void updateSensorsVal();
    bool getStatusIdDescription();
    bool setIdentifyState(bool on);
    // Asks the fixture instead of reading the cache, and writes to the argument only on success.
    bool getIdentifyState(bool& on);
    bool setStartAddress(uint16_t address);
    bool setLabel(const std::string& label);
    bool setCurrentDmxPersonality(uint8_t personality);
    // The custom calls also work for parameters the fixture did not list; they return the raw
    // reply and leave the cache alone.
    bool getCustomPid(RdmPid pid, const Qor_Variant& argument, std::vector<uint8_t>& reply);
    bool getCustomPid(RdmPid pid, std::vector<uint8_t>& reply);
    bool setCustomPid(RdmPid pid, const Qor_Variant& value, std::vector<uint8_t>& reply);
    bool isParamSupported(RdmPid pid) const;

    uint64_t getFixtureUid() const { return _uid; }
    uint16_t getModelId() const { return _modelId; }
    uint16_t getCategory() const { return _category; }
    std::string getManufacturer() const { return _manufacturer; }
    std::string getLabel() const { return _label; }
    uint32_t getSoftwareVersionId() const { return _softwareVersionId; }
    std::string getSoftwareVersionLabel() const { return _softwareVersionLabel; }
    std::string getProtocolVersion() const { return _protocolVersion; }
    uint16_t getFootPrint() const { return _footprint; }
    uint16_t getStartAddress() const { return _startAddress; }
    uint16_t getSubDeviecCount() const { return _subDeviceCount; }
    uint8_t getCurrentDmxPersonality() const { return _personality; }
    std::string getCurrentDmxPersonalityDescription() const { return _personalityDescription; }
    uint8_t getCountDmxPersonality() const { return _personalityCount; }
    std::string getModelDescription() const { return _modelDescription; }
    uint16_t getSupportedParamCount() const { return static_cast<uint16_t>(_supported.size()); }
    // The non-const overload returns a copy, the const one a reference that later
    // SUPPORTED_PARAMETERS replies add to.
    std::set<RdmPid> getSupportedParamList() { return _supported; }
    const std::set<RdmPid>& getSupportedParamList() const { return _supported; }
    std::vector<StatusMessage> getStatusMessageList() const { return _statusMessages; }
    // The list is sized from one reply byte, so at most 255 sensors exist and the cast loses
    // nothing.
    uint8_t getSensorCount() const { return static_cast<uint8_t>(_sensors.size()); }
    Sensor* getSensor(uint32_t index);
    // True from creation until a later discovery meets the same UID again or the setter clears it.
    bool getNewlyDiscover() const { return _newlyDiscovered; }
    void setNewlyDiscover(bool value) { _newlyDiscovered = value; }
    Qor_Rdm* getController() const { return _controller; }

private:
    bool pRequest(RdmCommandClass commandClass, RdmPid pid, const std::vector<uint8_t>& data,
                  std::vector<uint8_t>& reply);

    // Not owned.
    Qor_Rdm* _controller;
    uint64_t _uid;
    bool _identify = false;
    uint16_t _modelId = 0;
    uint16_t _category = 0;
    std::string _manufacturer;
    std::string _label;
    uint32_t _softwareVersionId = 0;
    std::string _softwareVersionLabel;
    std::string _protocolVersion;
    uint16_t _footprint = 0;
    uint16_t _startAddress = 0;
    uint16_t _subDeviceCount = 0;
    uint8_t _personality = 0;
    std::string _personalityDescription;
    uint8_t _personalityCount = 0;
    std::string _modelDescription;
    // Replies only add to this set, and duplicates collapse, so a list sent in several parts adds
    // up.
    std::set<RdmPid> _supported;
    std::vector<StatusMessage> _statusMessages;
    // Index i is the sensor number i used in requests and replies.
    std::vector<Sensor> _sensors;
    bool _newlyDiscovered = true;
};
