#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "OrbDevices/Qor_FileManagedShowStore.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Qor_Writer.h"

class Qor_Device;

// NSA show writing for devices that keep their show as files on a store (a FAT volume on
// the device's card): check the show, keep the folder's "conf.ini" across the erase of the
// previous show, then write the show's files through the device's default file manager.
// The device model supplies eraseShow and the stand-alone mode.
class Qor_NsaForFileManagerDevices : public virtual Qor_NsaInterface {
public:
    // Turns each show file into a file-manager write and relays file progress into show
    // progress: "<big step> (<file text>)" with the big step's value and maximum.
    class WriterFileManagerDevice : public virtual Qor_Writer,
                                    public virtual Qor_FileManagerInterface::CallBackOnProgress {
    public:
        WriterFileManagerDevice(Qor_DmxComputedStandAloneInterface* owner, Qor_Device* device);
        ~WriterFileManagerDevice() override;

        void onFileWritingProgress(const Qor_Device* device, uint32_t value, uint32_t maximum,
                                   const Qor_WString& text) override;
        void onFileReadingProgress(const Qor_Device*, uint32_t, uint32_t,
                                   const Qor_WString&) override {}
        using Qor_Writer::writeFile;
        bool writeFile(const std::string& name, std::istream& stream, uint64_t total) override;
        void emitWritingProgress(uint32_t value, uint32_t maximum,
                                 const Qor_WString& text) override;

        void setDirectory(const std::string& directory) { _directory = directory; }
        const std::string& getDirectory() const { return _directory; }
        Qor_FileManagerInterface* fileManagerInterface() const;

    private:
        Qor_DmxComputedStandAloneInterface* _owner;
        Qor_Device* _device;
        std::string _directory;
        Qor_FileManagerInterface* _store = nullptr;
    };

    explicit Qor_NsaForFileManagerDevices(Qor_Device* device);
    ~Qor_NsaForFileManagerDevices() override;

    using Qor_NsaInterface::writeShow;
    bool writeShow(Qor_NsaShow& show, const std::string& directory, bool keepConf) override;
    ShowRoom showRoom(Qor_NsaShow& show, const std::string& directory) override;
    void setEraseFirstAllowed(bool allowed) override;
    WriteLeft lastWriteLeft() const override;
    // Needs the NSA show made from a CSA show, which arrives with the CSA format.
    bool writeShow(const Qor_CsaShow& show, const std::string& directory, bool keepConf) override;
    bool writeShow(Qor_SsaShow& show, const std::string& directory, bool keepConf) override;
    bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                         const std::string& directory) override;
    // Always the map of "Show1", whatever folder the show was written to.
    bool readShowMap(std::vector<unsigned char>& content) override;
    uint64_t getHwMemorySize() override;

    // Removes "Show1" and all it holds; a missing folder is created instead.
    bool eraseShowFatFs();

    // A keepConf write holds the folder's "conf.ini" from its read until it is back on the
    // card. When the erase or every restore attempt fails, the bytes stay here, by the
    // path they came from: the next keepConf write into a folder without the file writes
    // them back, or the caller does with restorePendingConfigurations.
    static constexpr int RestoreAttempts = Qor_FileManagedShowStore::RestoreAttempts;
    std::map<std::string, std::vector<unsigned char>> pendingConfigurations() const;
    // True when nothing is left pending; a failure keeps the file manager's error.
    bool restorePendingConfigurations();

    Qor_Device* getOwnerDevice() const { return _device; }

protected:
    virtual bool pWriteShow(Qor_NsaShow& show, const std::string& directory);

private:
    // The show's files without the closing notice, and the notice.
    bool pWriteShowFiles(Qor_NsaShow& show, const std::string& directory);
    // The checks before a write (stand-alone mode, the store, the show's defaults and
    // check) and the show's files as the store takes them; null store on a failure.
    Qor_FileManagerInterface* pPrepare(Qor_NsaShow& show,
                                       Qor_FileManagedShowStore::ShowFiles& files);
    void pDone();

    Qor_Device* _device;
    Qor_FileManagedShowStore _conf;
};
