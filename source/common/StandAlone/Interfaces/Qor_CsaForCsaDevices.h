#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Runtime/Qor_WString.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_CsaSpecification;
class Qor_FirmwareManagementInterface;
class Qor_OrbSettingsInterface;
class Qor_SettingItem;
class Qor_SettingItemChanger;

// The computed-show face of devices that keep the binary show in their own memory: the
// whole-image operations go to the device's binary show primitives, shows are checked and
// compiled for the model's limits, and the start scene lives at offset 8 of a version-3
// image. The model supplies its limits (getCsaSpecification); without them show operations
// answer 19.
class Qor_CsaForCsaDevices : public virtual Qor_DmxComputedStandAloneInterface {
public:
    using SceneIndex = Qor_StandAloneTypeAndConstants::SceneIndex;
    using ShowVersion = Qor_StandAloneTypeAndConstants::ShowVersion;
    static constexpr uint16_t NoStartScene = 0xFFFC;
    // No device holds a larger show: a longer stored length is a corrupted show.
    static constexpr uint32_t MaxShowBytes = 128u << 20;

    Qor_CsaForCsaDevices();
    ~Qor_CsaForCsaDevices() override;

    virtual bool writeBinaryShow(const std::vector<unsigned char>& image) = 0;
    virtual bool readBinaryShow(std::vector<unsigned char>& image) = 0;
    virtual bool readBinaryShow(uint64_t address, void* buffer, size_t length) = 0;

    bool eraseShow() override;
    bool writeShow(const std::vector<unsigned char>& image) override;
    // Refused in stand-alone mode (24); checked, compiled and compared with the memory
    // before anything is written. The folder and keepConf mean nothing here.
    bool writeShow(const Qor_CsaShow& show, const std::string& directory, bool keepConf) override;
    bool readShow(std::vector<unsigned char>& image) override;
    bool readShow(Qor_CsaShow& show) override;
    // CSA devices keep no project files: 19.
    bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                         const std::string& directory) override;
    // 258, 259, 506 or 511 from the stored first byte; 0 with error 19 for any other.
    int32_t getShowVersionIntoDevice() override;
    bool writeEmptyShow() override;
    bool writeDemoShow() override;

    // Start-scene choices: each index's English name (" - " and the scene's name when it has
    // one), then "Off" (0xFFFE) and "Last Played Scene" (0xFFFF) where the model has them.
    bool buildStartScenesValues(const Qor_CsaShow& show);
    bool buildStartScenesValues();
    bool buildStartScenesValuesFromDeviceShow();
    const std::map<uint16_t, Qor_WString>& getStartSceneNames() const { return _startNames; }
    // The named value (choice text, index) of a start scene, the choices rebuilt from the
    // device first when there are none; an empty value when the index is not a choice.
    Qor_Variant startingSceneAfterPowerUpNames_fromShow(uint16_t index);

    // The start scene stored in a version-3 image (19 for any other version).
    bool readStartSceneIntoShow(uint16_t& index);
    bool writeStartSceneIntoShow(uint16_t index);
    uint16_t getStartScene();
    Qor_CsaForCsaDevices& setStartScene(uint16_t index);
    bool storeStartScene();
    // Renumbers and rewrites the stored show for the version the device now needs, its
    // progress shown as the firmware interface's update progress when one is given.
    bool updateShowVersion(Qor_FirmwareManagementInterface* firmware = nullptr);

    // The start-scene setting (item 9, "Starting Scene After Power Up"): created with the
    // choices of the stored show, enabled when there are any; false with 28 without a
    // settings interface.
    static constexpr uint32_t StartSceneItem = 9;
    bool addCsaSettings(Qor_OrbSettingsInterface* settings, Qor_SettingItemChanger* changer);
    Qor_SettingItem* getStartSceneItem() const;
    // Empties and disables the setting.
    void eraseStartScene();
    // The choices as named values (text, index), rebuilt from the device.
    std::list<Qor_Variant> startingSceneAfterPowerUpValues_fromShow();
    // The setting follows the start scene stored in the device; the kept one stays.
    bool reloadStartScene();

protected:
    bool pReadDeviceShow(Qor_CsaShow& show);
    // Channels of a show read back from the device: the model's own count.
    uint32_t pTemporaryChannels() const;

private:
    std::map<uint16_t, Qor_WString> _startNames;
    uint16_t _startScene = NoStartScene;
    Qor_OrbSettingsInterface* _settings = nullptr;
};
