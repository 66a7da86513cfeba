#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Tarnwick/Cryptographer.h"
#include "Tarnwick/File.h"
#include "Tarnwick/SdkException.h"
#include "Tarnwick/XMLManager.h"
#include "Tarnwick/XmlElement.h"

namespace Tarnwick {

class TovFile;

// Receivers of patch-file requests, called on a background thread. Errors are
// a CryptographerException or an XMLManagerException.
class TovFileLoadDelegate {
public:
    virtual ~TovFileLoadDelegate() = default;
    virtual void onLoadResult(const std::shared_ptr<TovFile>& tovFile, int64_t TAG,
                              const XmlElement& settings, const std::vector<double>& versions) = 0;
    virtual void onLoadError(const SdkException& error, int64_t TAG) = 0;
};

class TovFileSaveDelegate {
public:
    virtual ~TovFileSaveDelegate() = default;
    virtual void onSaveResult(const std::shared_ptr<TovFile>& tovFile, const FilePtr& file,
                              int64_t TAG) = 0;
    virtual void onSaveError(const SdkException& error, int64_t TAG) = 0;
};

// A patch file: every fixture with its library, the fixture groups and the
// caller's settings element, as one enciphered "TOVFILE" document. Requests
// run one at a time; a load replaces the patch only once the file has read.
class TovFile : public CryptographerDelegate,
                public XMLParsingDelegate,
                public XMLCreatorDelegate,
                public std::enable_shared_from_this<TovFile> {
public:
    TovFile(FilePtr file, std::string name);
    ~TovFile() override;

    static void loadTovFile(const FilePtr& file,
                            const std::shared_ptr<TovFileLoadDelegate>& delegate, int64_t TAG);
    static void saveTovFile(const FilePtr& file,
                            const std::shared_ptr<TovFileSaveDelegate>& delegate, int64_t TAG,
                            const XmlElement& currentPresets);

    // The queue patch files are enciphered and deciphered on; serial.
    static const std::shared_ptr<Platform::DispatchQueue>& lock();
    // The settings element of the last save, or of the last load that had one.
    static XmlElement storedPresets();

    const std::string& getName() const { return name; }
    const FilePtr& getAssociatedFile() const { return associatedFile; }
    // SDKVERSION and TOVVERSION of the settings read, 1.0 when absent.
    const std::vector<double>& getVersions() const { return versions; }

    void onDecodeResult(const std::string& text, int64_t TAG) override;
    void onDecodeRefused(const std::string& reason, int64_t TAG) override;
    void onEncodeResult(const FilePtr& file, int64_t TAG) override;
    void onEncodeError(const FilePtr& file, const CryptographerException& error,
                       int64_t TAG) override;
    void onParseIsFinish(const XmlDocument& document, const XmlElement& element,
                         int64_t tag) override;
    void onParseIsFinishWithError(const XMLManagerException& error, int64_t tag) override;
    void onCreateIsStart(const FilePtr& file, int64_t tag) override;

private:
    void loadError(const SdkException& error, int64_t TAG);
    void finish();

    std::string name;
    FilePtr associatedFile;
    XmlDocument document;
    std::shared_ptr<TovFileLoadDelegate> mLoaderDelegate;
    std::shared_ptr<TovFileSaveDelegate> mSaveDelegate;
    std::vector<double> versions{1.0, 1.0};
    // Lets the next request start; called once, at the latest on destruction.
    std::function<void()> m_release;

    friend class TovFileRequests;
};

}  // namespace Tarnwick
