#include "Tarnwick/FYXLibrary.h"

#include <sys/stat.h>

#include <cstring>
#include <map>

#include "BrandListFile.h"
#include "Diagnostics.h"
#include "Tarnwick/FYXLibraryLimits.h"
#include "Tarnwick/FYXValue.h"

namespace Tarnwick {
namespace {

const char* const kDecodeError = "Error to decode library";

struct LoadRegistry {
    std::mutex mutex;
    std::map<std::string, FYXLibraryRef> listFYXLibraryLoaded;  // by normalised path
    std::map<int64_t, std::shared_ptr<FYXLibraryProtocol>> listFYXDelegate;
};

struct BrandRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FYXRemoteBrand>> listBrand;
};

// Kept for the life of the process: loads may still finish during exit.
LoadRegistry& loads() {
    static auto* registry = new LoadRegistry();
    return *registry;
}

BrandRegistry& brands() {
    static auto* registry = new BrandRegistry();
    return *registry;
}

bool named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

}  // namespace

FYXLibrary::FYXLibrary() = default;

FYXLibrary::FYXLibrary(FilePtr file, const std::string& name_)
    : name(name_), associatedFile(std::move(file)) {
    std::vector<std::string> pieces;
    const std::string& path = associatedFile ? associatedFile->getPath() : std::string();
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) pieces.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (pieces.size() >= 2) {
        brand = pieces[pieces.size() - 2];
        modele = pieces.back();
    }
}

const std::shared_ptr<Platform::DispatchQueue>& FYXLibrary::lock() {
    static auto* queue = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::makeSerial("hemburyworks.sdk.fyxlibrary.lock"));
    return *queue;
}

bool FYXLibrary::isModeIsCorrect(int64_t mode) const { return mode >= 0 && mode < countMode(); }

const std::vector<FYXChannelRef>& FYXLibrary::getChannelList(int64_t mode) const {
    if (mode < 0)
        throw FYXLibraryException(
            FYXLibraryException::sdk_EXCEPTION__FIXTURE__MODE_CANT_BE_NEGATIVE);
    if (mode >= countMode()) {
        throw FYXLibraryException(FYXLibraryException::sdk_EXCEPTION__FIXTURE__MODE_NOT_IN_RANGE);
    }
    return listFYXChannel[static_cast<size_t>(mode)];
}

int64_t FYXLibrary::countChannel(int64_t mode) const {
    if (!isModeIsCorrect(mode)) return -1;
    return static_cast<int64_t>(listFYXChannel[static_cast<size_t>(mode)].size());
}

XmlElement FYXLibrary::createJdomElement() {
    if (!element) {
        auto document = std::make_shared<pugi::xml_document>();
        element = XmlElement{document, document->append_child("FYXLIBRARY")};
    }
    pugi::xml_attribute fyxName = element.node.attribute("FYXNAME");
    if (!fyxName) fyxName = element.node.append_attribute("FYXNAME");
    fyxName = (brand + "/" + name).c_str();
    return element;
}

void FYXLibrary::readProperties(const pugi::xml_node& properties) {
    AttributeMap a;
    for (pugi::xml_attribute attribute : properties.attributes())
        a[attribute.name()] = attribute.value();
    if (auto* text = FYXValue::find(a, "FYXRDMFIXTURENAME")) name = *text;
    if (FYXValue::find(a, "FYXAMPLIPAN")) fyxAmpliPan = FYXValue::integerOr0(a, "FYXAMPLIPAN");
    if (FYXValue::find(a, "FYXAMPLITILT")) fyxAmpliTilt = FYXValue::integerOr0(a, "FYXAMPLITILT");
    if (auto* text = FYXValue::find(a, "FYXLAMPTYPE")) fyxLampType = *text;
    if (auto* text = FYXValue::find(a, "FYXINVPAN")) fyxInvPan = FYXValue::booleanText(*text);
    if (auto* text = FYXValue::find(a, "FYXINVTILT")) fyxInvTilt = FYXValue::booleanText(*text);
    if (FYXValue::find(a, "FYXPANCENTER")) fyxPanCenter = FYXValue::integerOr0(a, "FYXPANCENTER");
    if (FYXValue::find(a, "FYXTILTCENTER")) {
        fyxTiltCenter = FYXValue::integerOr0(a, "FYXTILTCENTER");
    }
    // The beams come with the properties: every "FYXBEAMS" of the library.
    for (pugi::xml_node beams : element.node.children()) {
        if (!named(beams, "FYXBEAMS")) continue;
        for (pugi::xml_node beam : beams.children()) {
            pugi::xml_attribute x = beam.attribute("FYXBEAMPOSX");
            pugi::xml_attribute y = beam.attribute("FYXBEAMPOSY");
            if (beam.type() != pugi::node_element || !x || !y) continue;
            listBeam.push_back(std::make_shared<FYXBeam>(FYXValue::real(x.value()).value_or(0),
                                                         FYXValue::real(y.value()).value_or(0)));
        }
    }
}

void FYXLibrary::parseJdomElement(const XmlElement& libraryElement) {
    element = libraryElement;
    for (pugi::xml_node child : element.node.children()) {
        if (named(child, "FYXPROPERTIES")) {
            readProperties(child);
        } else if (named(child, "FYXMODES")) {
            for (pugi::xml_node mode : child.children()) {
                if (mode.type() != pugi::node_element) continue;
                std::vector<FYXChannelRef> channels;
                for (pugi::xml_node channel : mode.children()) {
                    if (channel.type() != pugi::node_element) continue;
                    channels.push_back(std::make_shared<FYXChannel>(
                        channel, static_cast<int64_t>(channels.size())));
                }
                listFYXChannel.push_back(std::move(channels));
            }
        }
    }
    auto self = weak_from_this().lock();
    if (associatedFile && self) {
        auto& registry = loads();
        std::lock_guard<std::mutex> guard(registry.mutex);
        registry.listFYXLibraryLoaded[associatedFile->getNormalizedPath()] = self;
    }
}

std::shared_ptr<FYXLibraryProtocol> FYXLibrary::takeReceiver(int64_t tag, bool keepRecord) {
    auto& registry = loads();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto receiver = std::move(m_receiver);
    m_receiver.reset();
    if (!keepRecord) {
        // Only our own record: a later load under the same tag keeps its own.
        auto it = registry.listFYXDelegate.find(tag);
        if (it != registry.listFYXDelegate.end() && it->second == receiver) {
            registry.listFYXDelegate.erase(it);
        }
    }
    return receiver;
}

void FYXLibrary::onDecodeResult(const std::string& text, int64_t TAG) {
    if (text.empty()) {
        if (auto receiver = takeReceiver(TAG, true)) receiver->onLibraryError(kDecodeError, TAG);
        return;
    }
    XMLManager::parseFile(text, shared_from_this(), TAG);
}

void FYXLibrary::onDecodeRefused(const std::string& reason, int64_t TAG) {
    if (auto receiver = takeReceiver(TAG, true))
        receiver->onLibraryError("The library file is too large: " + reason, TAG);
}

void FYXLibrary::onParseIsFinish(const XmlDocument& document, const XmlElement& root, int64_t tag) {
    pugi::xml_node library;
    for (pugi::xml_node child : root.node.children()) {
        if (named(child, "FYXLIBRARY")) {
            library = child;
            break;
        }
    }
    if (!library) {
        // A document without a library still answers its caller.
        if (auto receiver = takeReceiver(tag, true)) receiver->onLibraryError(kDecodeError, tag);
        return;
    }
    if (std::string why = FYXLibraryLimits::whyTooLarge(library); !why.empty()) {
        if (auto receiver = takeReceiver(tag, true))
            receiver->onLibraryError("The library file is too large: " + why, tag);
        return;
    }
    parseJdomElement(XmlElement{document, library});
    if (auto receiver = takeReceiver(tag, false))
        receiver->onLibraryLoaded(shared_from_this(), tag);
}

void FYXLibrary::onParseIsFinishWithError(const XMLManagerException& error, int64_t tag) {
    if (auto receiver = takeReceiver(tag, true)) receiver->onLibraryError(kDecodeError, tag);
    printLine(std::string("Error   : ") + error.message());
}

bool FYXLibrary::operator==(const FYXLibrary& other) const {
    if (this == &other) return true;
    if (countMode() != other.countMode()) return false;
    for (int64_t i = 0; i < countMode(); ++i) {
        const auto& mine = listFYXChannel[static_cast<size_t>(i)];
        const auto& theirs = other.listFYXChannel[static_cast<size_t>(i)];
        if (mine.size() != theirs.size()) return false;
        for (size_t c = 0; c < mine.size(); ++c) {
            if (mine[c]->getPresets().size() != theirs[c]->getPresets().size()) return false;
        }
    }
    return name == other.name && brand == other.brand && modele == other.modele &&
           fyxAmpliPan == other.fyxAmpliPan && fyxAmpliTilt == other.fyxAmpliTilt &&
           fyxInvPan == other.fyxInvPan && fyxInvTilt == other.fyxInvTilt &&
           fyxPanCenter == other.fyxPanCenter && fyxTiltCenter == other.fyxTiltCenter;
}

bool FYXLibrary::loadLibrary(const FilePtr& file,
                             const std::shared_ptr<FYXLibraryProtocol>& delegate, int64_t TAG,
                             bool decode) {
    if (!file || !delegate) {
        printLine("error decoding fyx");
        return false;
    }
    auto& registry = loads();
    const std::string key = file->getNormalizedPath();
    FYXLibraryRef cached;
    {
        std::unique_lock<std::mutex> guard(registry.mutex);
        if (!decode) {
            auto it = registry.listFYXLibraryLoaded.find(key);
            if (it != registry.listFYXLibraryLoaded.end()) cached = it->second;
        }
        if (!cached) {
            auto library = std::make_shared<FYXLibrary>(file, file->getName());
            library->m_receiver = delegate;
            try {
                // Scheduling under the registry lock: the completion, which
                // takes the lock, finds the record in place.
                Cryptographer::decode(file, library, lock(), TAG);
            } catch (const CryptographerException& error) {
                guard.unlock();
                printLine(error == CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY
                              ? "error: crypto data is empty"
                              : "error decoding fyx");
                return false;
            }
            registry.listFYXDelegate[TAG] = delegate;
            return true;
        }
    }
    delegate->onLibraryLoaded(cached, TAG);
    return true;
}

std::shared_ptr<FYXLibraryProtocol> FYXLibrary::getDelegate(int64_t tag) {
    auto& registry = loads();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto it = registry.listFYXDelegate.find(tag);
    return it == registry.listFYXDelegate.end() ? nullptr : it->second;
}

void FYXLibrary::removeFromLoaded(const std::string& path) {
    auto& registry = loads();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.listFYXLibraryLoaded.erase(File(path).getNormalizedPath());
}

FYXLibraryRef FYXLibrary::getLoaded(const std::string& path) {
    auto& registry = loads();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto it = registry.listFYXLibraryLoaded.find(File(path).getNormalizedPath());
    return it == registry.listFYXLibraryLoaded.end() ? nullptr : it->second;
}

void FYXLibrary::clear() {
    std::lock_guard<std::mutex> guard(brands().mutex);
    brands().listBrand.clear();
}

void FYXLibrary::clearUserBrands() {
    std::lock_guard<std::mutex> guard(brands().mutex);
    auto& list = brands().listBrand;
    for (auto it = list.begin(); it != list.end();) {
        it = (it->first.find(".USER") != std::string::npos) ? list.erase(it) : std::next(it);
    }
}

void FYXLibrary::addBrand(const std::shared_ptr<FYXRemoteBrand>& brand_, bool) {
    if (!brand_) return;
    std::lock_guard<std::mutex> guard(brands().mutex);
    brands().listBrand.emplace(brand_->getName(), brand_);
}

std::vector<std::shared_ptr<FYXRemoteBrand>> FYXLibrary::getBrandList() {
    std::lock_guard<std::mutex> guard(brands().mutex);
    std::vector<std::shared_ptr<FYXRemoteBrand>> list;
    for (const auto& entry : brands().listBrand) list.push_back(entry.second);
    return list;
}

std::vector<std::string> FYXLibrary::getStringBrandist() {
    std::lock_guard<std::mutex> guard(brands().mutex);
    std::vector<std::string> keys;
    for (const auto& entry : brands().listBrand) keys.push_back(entry.first);
    return keys;
}

std::shared_ptr<FYXRemoteBrand> FYXLibrary::getBrand(const std::string& brandName) {
    std::lock_guard<std::mutex> guard(brands().mutex);
    auto it = brands().listBrand.find(brandName);
    return it == brands().listBrand.end() ? nullptr : it->second;
}

void FYXLibrary::addRemoteFileToBrand(const std::shared_ptr<FYXRemoteFile>& file,
                                      const std::string& brandName) {
    if (auto found = getBrand(brandName)) found->addFile(file);
}

void FYXLibrary::loadBrands(const FilePtr& file,
                            const std::shared_ptr<SerializerLoaderProtocol>& listener) {
    if (!file || !listener) return;
    Platform::DispatchQueue::globalBackground()->async([file, listener] {
        lock()->sync([&] {
            auto fail = [&](FileException::Case error) {
                listener->onLoadError(file, FileException(error));
                listener->onLoadFinish(file, false);
            };
            if (!file->exist()) {
                return fail(FileException::sdk_EXCEPTION__FILE_MANAGEMENT__FILE_DOES_NOT_EXIST);
            }
            listener->onLoadStart(file);
            struct stat st {};
            if (::stat(file->getPath().c_str(), &st) == 0 &&
                static_cast<uint64_t>(st.st_size) > kMaxBrandListBytes) {
                printLine("The brand-list file is larger than " +
                          std::to_string(kMaxBrandListBytes) + " bytes: not read");
                return fail(FileException::sdk_EXCEPTION__FILE_MANAGEMENT__GENERIC_IO_EXCEPTION);
            }
            BrandList list = readBrandList(file->readByteContent(), File::getDocumentsDirectory());
            if (list.outcome == BrandList::notJson) {
                return fail(FileException::sdk_EXCEPTION__FILE_MANAGEMENT__FILE_IS_NULL);
            }
            if (list.outcome == BrandList::notAList) return listener->onLoadFinish(file, false);
            {
                std::lock_guard<std::mutex> guard(brands().mutex);
                if (list.replacesRegistry) brands().listBrand.clear();
                for (auto& brand_ : list.brands) brands().listBrand[brand_->getName()] = brand_;
            }
            listener->onLoadFinish(file, true);
        });
    });
}

void FYXLibrary::saveBrands(const FilePtr& file,
                            const std::shared_ptr<SerializerSaverProtocol>& listener) {
    if (!file) return;
    Platform::DispatchQueue::globalBackground()->async([file, listener] {
        lock()->sync([&] {
            bool written = file->writeContent(writeBrandList(getBrandList()));
            if (listener) listener->onSaveFinish(file, written);
        });
    });
}

}  // namespace Tarnwick
