#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Tarnwick/Cryptographer.h"
#include "Tarnwick/FYXBeam.h"
#include "Tarnwick/FYXChannel.h"
#include "Tarnwick/FYXRemoteBrand.h"
#include "Tarnwick/File.h"
#include "Tarnwick/JdomElementDelegate.h"
#include "Tarnwick/SdkException.h"
#include "Tarnwick/XMLManager.h"

namespace Tarnwick {

class FYXLibrary;
class RemoteFYXProtocol;

// Receiver of a library load; called on a background thread, or on the
// caller's thread for a library already loaded.
class FYXLibraryProtocol {
public:
    virtual ~FYXLibraryProtocol() = default;
    virtual void onLibraryLoaded(const std::shared_ptr<FYXLibrary>& library, int64_t TAG) = 0;
    virtual void onLibraryError(const std::string& message, int64_t TAG) = 0;
};

// Listeners of the brand-list file.
class SerializerLoaderProtocol {
public:
    virtual ~SerializerLoaderProtocol() = default;
    virtual void onLoadStart(const FilePtr& file) = 0;
    virtual void onLoadFinish(const FilePtr& file, bool success) = 0;
    virtual void onLoadError(const FilePtr& file, const FileException& error) = 0;
};

class SerializerSaverProtocol {
public:
    virtual ~SerializerSaverProtocol() = default;
    virtual void onSaveFinish(const FilePtr& file, bool success) = 0;
};

// One fixture model read from a fixture-library file: its properties, its
// modes as lists of channels, and its beams. Libraries loaded from files are
// cached by path and shared.
class FYXLibrary : public CryptographerDelegate,
                   public XMLParsingDelegate,
                   public JdomElementDelegate,
                   public std::enable_shared_from_this<FYXLibrary> {
public:
    FYXLibrary();
    FYXLibrary(FilePtr file, const std::string& name);

    bool isModeIsCorrect(int64_t mode) const;
    // Throws FYXLibraryException for a mode out of range.
    const std::vector<FYXChannelRef>& getChannelList(int64_t mode) const;
    int64_t countMode() const { return static_cast<int64_t>(listFYXChannel.size()); }
    int64_t countChannel(int64_t mode) const;
    const std::string& getName() const { return name; }
    const std::string& getBrand() const { return brand; }
    const std::string& getModele() const { return modele; }
    const std::string& getFyxLampType() const { return fyxLampType; }
    int64_t getFyxAmpliPan() const { return fyxAmpliPan; }
    int64_t getFyxApmliTilt() const { return fyxAmpliTilt; }
    int64_t getFyxPanCenter() const { return fyxPanCenter; }
    int64_t getFyxTiltCenter() const { return fyxTiltCenter; }
    bool getFyxInvPan() const { return fyxInvPan; }
    bool getFyxInvTilt() const { return fyxInvTilt; }
    const FilePtr& getAssociatedFile() const { return associatedFile; }
    size_t countBeams() const { return listBeam.size(); }

    // The kept "FYXLIBRARY" element with FYXNAME = brand "/" name; a library
    // never read answers with an element of its own making.
    XmlElement createJdomElement() override;
    void parseJdomElement(const XmlElement& element) override;
    void initController() {}

    void onDecodeResult(const std::string& text, int64_t TAG) override;
    void onDecodeRefused(const std::string& reason, int64_t TAG) override;
    void onEncodeResult(const FilePtr&, int64_t) override {}
    void onEncodeError(const FilePtr&, const CryptographerException&, int64_t) override {}
    void onParseIsFinish(const XmlDocument& document, const XmlElement& element,
                         int64_t tag) override;
    void onParseIsFinishWithError(const XMLManagerException& error, int64_t tag) override;

    // Same modes with the same channel and preset counts, and the same
    // name, brand, model and pan and tilt properties.
    bool operator==(const FYXLibrary& other) const;

    // Loads a library file, or hands out the cached one when `decode` is
    // false. False when the load cannot start (the file does not exist).
    static bool loadLibrary(const FilePtr& file,
                            const std::shared_ptr<FYXLibraryProtocol>& delegate, int64_t TAG,
                            bool decode);
    static std::shared_ptr<FYXLibraryProtocol> getDelegate(int64_t tag);
    static void removeFromLoaded(const std::string& path);
    static std::shared_ptr<FYXLibrary> getLoaded(const std::string& path);

    // The brand registry of the catalogue.
    static void clear();
    static void clearUserBrands();
    static void addBrand(const std::shared_ptr<FYXRemoteBrand>& brand, bool userBrand);
    static std::vector<std::shared_ptr<FYXRemoteBrand>> getBrandList();
    static std::vector<std::string> getStringBrandist();
    static std::shared_ptr<FYXRemoteBrand> getBrand(const std::string& name);
    static void addRemoteFileToBrand(const std::shared_ptr<FYXRemoteFile>& file,
                                     const std::string& brandName);
    static void loadBrands(const FilePtr& file,
                           const std::shared_ptr<SerializerLoaderProtocol>& protocolListener);
    static void saveBrands(const FilePtr& file,
                           const std::shared_ptr<SerializerSaverProtocol>& protocolListener);
    // Starts a catalogue download that merges into the brand registry.
    static void updateFYXLibraries(const std::shared_ptr<RemoteFYXProtocol>& listener);

    // The queue of library decoding and brand-list work; it serialises.
    static const std::shared_ptr<Platform::DispatchQueue>& lock();

private:
    std::shared_ptr<FYXLibraryProtocol> takeReceiver(int64_t tag, bool keepRecord);
    void readProperties(const pugi::xml_node& properties);

    std::string name = "No name";
    std::string brand;
    std::string modele;
    int64_t fyxAmpliPan = 0;
    int64_t fyxAmpliTilt = 0;
    std::string fyxLampType = "No name";
    bool fyxInvPan = false;
    bool fyxInvTilt = false;
    int64_t fyxPanCenter = 0;
    int64_t fyxTiltCenter = 0;
    FilePtr associatedFile;
    std::vector<std::vector<FYXChannelRef>> listFYXChannel;
    std::vector<std::shared_ptr<FYXBeam>> listBeam;
    XmlElement element;
    // The receiver of this library's own load, so that two loads under one
    // tag each answer their own caller.
    std::shared_ptr<FYXLibraryProtocol> m_receiver;
};

using FYXLibraryRef = std::shared_ptr<FYXLibrary>;

}  // namespace Tarnwick
