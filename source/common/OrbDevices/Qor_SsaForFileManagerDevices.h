#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "OrbDevices/Qor_FileManagedShowStore.h"
#include "OrbDevices/Qor_NsaForFileManagerDevices.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"

class Qor_Device;

// SSA show writing for devices that keep their show as files on a store: the show is
// checked (a computed show converted at 25 Hz first) before anything on the card changes,
// the folder's "conf.ini" is kept across the erase of the previous show, then the show's
// files go through the device's default file manager. The device model supplies eraseShow
// and the stand-alone mode.
class Qor_SsaForFileManagerDevices : public virtual Qor_DmxSampledStandAloneInterface {
public:
    using WriterFileManagerDevice = Qor_NsaForFileManagerDevices::WriterFileManagerDevice;
    static constexpr uint32_t CsaConversionFrequency = 25;

    explicit Qor_SsaForFileManagerDevices(Qor_Device* device);
    ~Qor_SsaForFileManagerDevices() override;

    uint64_t getHwMemorySize() override;
    using Qor_DmxSampledStandAloneInterface::writeShow;
    bool writeShow(const Qor_CsaShow& show, const std::string& directory, bool keepConf) override;
    bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                         const std::string& directory) override;
    bool readShowMap(std::vector<unsigned char>& content) override;
    bool writeShow(Qor_SsaShow& show, const std::string& directory, bool keepConf) override;
    // The previous show, the new one, either or none, as the show store tells it.
    uint8_t showWriteLeft() const override;

    bool eraseShowFatFs();
    std::map<std::string, std::vector<unsigned char>> pendingConfigurations() const;
    bool restorePendingConfigurations();

    Qor_Device* getOwnerDevice() const { return _device; }

protected:
    virtual bool pWriteShow(Qor_SsaShow& show, const std::string& directory);

private:
    // Stand-alone mode, store and check, then the write as the show store does it (weighed
    // first, beside the previous show on a FAT card with keepConf).
    bool pWriteChecked(Qor_SsaShow& show, const std::string& directory, bool keepConf,
                       const char* eraseLog, const char* restoreLog);
    // The show's files without the closing notice, and the notice.
    bool pWriteShowFiles(Qor_SsaShow& show, const std::string& directory);
    void pDone();

    Qor_Device* _device;
    Qor_FileManagedShowStore _conf;
};
