/*
 * Saves the live fixtures, groups and presets as an enciphered XML patch, and loads such a patch
 * back. Saves and loads share one serial queue, which a request holds until finish() opens its
 * gate. A load goes from decoding to parsing to onParseIsFinish(), which reads the whole tree
 * before it replaces anything. A save stores the caller's presets, builds the tree in
 * onCreateIsStart() and hands the text to the Cryptographer. The presets are shared by the whole
 * process behind a mutex.
 */
#include "Tarnwick/TovFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include "Diagnostics.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/FYXLibraryLimits.h"
#include "Tarnwick/FYXValue.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/FixtureGroup.h"

namespace Tarnwick {
namespace {

// 512 slots of 0x80, zlib at the default level ended by a sync flush.
const char* const kUniverse = "789c6a681805231900000000ffff";

struct Presets {
    std::mutex mutex;
    XmlElement element;
};

// Not destroyed at exit, so a request still running then finds the mutex alive. The element starts
// with an empty name, which onCreateIsStart() tests for before writing the presets out.
Presets& presets() {
    static auto* p = new Presets{{}, [] {
                                     auto document = std::make_shared<pugi::xml_document>();
                                     return XmlElement{document, document->append_child("")};
                                 }()};
    return *p;
}

// A copy in a document of its own, so that the caller's later edits stay out.
XmlElement copyOf(const XmlElement& element) {
    auto document = std::make_shared<pugi::xml_document>();
    if (!element) return XmlElement{document, document->append_child("")};
    return XmlElement{document, document->append_copy(element.node)};
}

void setStoredPresets(const XmlElement& element) {
    XmlElement copy = copyOf(element);
    std::lock_guard<std::mutex> lock(presets().mutex);
    presets().element = std::move(copy);
}

bool named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

void attribute(pugi::xml_node node, const char* name, const std::string& value) {
    node.append_attribute(name) = value.c_str();
}

// A fixture element the patch can take: its numbers read whole, its slot lies
// in a universe, and its library has its mode.
bool fixtureReads(const pugi::xml_node& node, const FYXLibrary& library) {
    // An absent attribute passes; a present one must read as an integer in range, so ADDRESS 511
    // passes and 512 does not. INDEX gets the full int64 range, so there only the reading counts.
    auto within = [&](const char* name, int64_t low, int64_t high) {
        pugi::xml_attribute a = node.attribute(name);
        if (!a) return true;
        auto value = FYXValue::integer(a.value());
        return value && *value >= low && *value <= high;
    };
    // Unlike the attributes checked by within(), the mode must yield a value: an absent one
    // reaches integer() as empty text.
    auto mode = FYXValue::integer(node.attribute("FYXMODEINDEX").value());
    return within("ADDRESS", 0, 511) && within("UNIVERS", 0, std::numeric_limits<int16_t>::max()) &&
           within("INDEX", std::numeric_limits<int64_t>::min(),
                  std::numeric_limits<int64_t>::max()) &&
           mode && library.isModeIsCorrect(*mode);
}

XMLManagerException parseError(std::string reason = {}) {
    return XMLManagerException(
        XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_ERROR_DURING_PARSING,
        std::move(reason));
}

// Why a TOVFILE root is not a patch; empty when it is. Fixture libraries and projects share the
// root: taking either would empty the patch in place and answer it loaded.
std::string notAPatch(const pugi::xml_node& root) {
    pugi::xml_attribute type = root.attribute("TYPE");
    if (type && std::strcmp(type.value(), "PATCH") != 0)
        return std::string("not a patch file: TYPE ") + type.value();
    return {};
}

}  // namespace

// One patch request at a time: each waits on this queue until the one before
// it has called its delegate.
class TovFileRequests {
public:
    // Blocks the queue's thread on a gate that finish() opens. Each path of a request therefore
    // has to end in finish() or let go of the object, whose destructor calls it.
    static void run(std::shared_ptr<TovFile> tovFile,
                    std::function<void(const std::shared_ptr<TovFile>&)> start) {
        queue()->async([tovFile = std::move(tovFile), start = std::move(start)]() mutable {
            struct Gate {
                std::mutex mutex;
                std::condition_variable opened;
                bool open = false;
            };
            auto gate = std::make_shared<Gate>();
            // Set before start(), which may finish the request on this very thread; open is then
            // already true and the wait returns at once. The gate is shared because the releasing
            // thread may still be using it when this one moves on.
            tovFile->m_release = [gate] {
                std::lock_guard<std::mutex> lock(gate->mutex);
                gate->open = true;
                gate->opened.notify_all();
            };
            start(tovFile);
            // With this reference kept, a request let go by all other holders would not reach its
            // destructor, and the wait would not end.
            tovFile.reset();  // the request's queues keep it while they need it
            std::unique_lock<std::mutex> lock(gate->mutex);
            gate->opened.wait(lock, [&] { return gate->open; });
        });
    }

private:
    static const std::shared_ptr<Platform::DispatchQueue>& queue() {
        static auto* q = new std::shared_ptr<Platform::DispatchQueue>(
            Platform::DispatchQueue::makeSerial("hemburyworks.sdk.tovfile.requests"));
        return *q;
    }
};

TovFile::TovFile(FilePtr file, std::string name_)
    : name(std::move(name_)), associatedFile(std::move(file)) {}

// Last resort for a request dropped without an answer: the queue moves on, though no delegate is
// called.
TovFile::~TovFile() { finish(); }

void TovFile::finish() {
    // Moving the callback out makes a second call do nothing, such as the destructor's after an
    // answered request. A moved-from std::function has an unspecified value, hence the explicit
    // nullptr.
    if (auto release = std::move(m_release)) {
        m_release = nullptr;
        release();
    }
}

// Separate from the request queue, whose thread is blocked while a request runs: work that the
// request put there would wait for itself.
const std::shared_ptr<Platform::DispatchQueue>& TovFile::lock() {
    static auto* queue = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::makeSerial("hemburyworks.sdk.tovfile.lock"));
    return *queue;
}

XmlElement TovFile::storedPresets() {
    std::lock_guard<std::mutex> lock(presets().mutex);
    return presets().element;
}

// The presets are copied on the caller's thread before the request is queued, so edits made while
// it waits its turn are not saved. A null file gives an empty name.
void TovFile::saveTovFile(const FilePtr& file, const std::shared_ptr<TovFileSaveDelegate>& delegate,
                          int64_t TAG, const XmlElement& currentPresets) {
    auto tovFile = std::make_shared<TovFile>(file, file ? file->getName() : std::string());
    tovFile->mSaveDelegate = delegate;
    XmlElement given = copyOf(currentPresets);
    TovFileRequests::run(tovFile, [file, TAG, given](const std::shared_ptr<TovFile>& self) {
        {
            // Stored only when the turn comes, so a request still running ahead is not disturbed.
            // They stay stored even if the save then fails.
            std::lock_guard<std::mutex> lock(presets().mutex);
            presets().element = given;
        }
        XMLCreatorExecutor().startTask(file, self, TAG);
    });
}

void TovFile::loadTovFile(const FilePtr& file, const std::shared_ptr<TovFileLoadDelegate>& delegate,
                          int64_t TAG) {
    auto tovFile = std::make_shared<TovFile>(file, file ? file->getName() : std::string());
    tovFile->mLoaderDelegate = delegate;
    // Nothing of the patch in place is touched until the file has been read.
    TovFileRequests::run(tovFile, [file, TAG](const std::shared_ptr<TovFile>& self) {
        // A throw from decode() is answered through loadError(), which also frees the queue. The
        // delegate gets DATA_IS_EMPTY whatever the exception said.
        try {
            Cryptographer::decode(file, self, lock(), TAG);
        } catch (const CryptographerException&) {
            self->loadError(CryptographerException(
                                CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY),
                            TAG);
        }
    });
}

// Ends a load that failed. The gate opens only after the delegate returns, so a delegate may queue
// another request but must not block until that one is done.
void TovFile::loadError(const SdkException& error, int64_t TAG) {
    if (mLoaderDelegate) mLoaderDelegate->onLoadError(error, TAG);
    finish();
}

void TovFile::onDecodeResult(const std::string& text, int64_t TAG) {
    XMLParserExecutor().startTask(text, shared_from_this(), TAG);
}

void TovFile::onDecodeRefused(const std::string& reason, int64_t TAG) {
    loadError(XMLManagerException(
                  XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE, reason),
              TAG);
}

void TovFile::onParseIsFinishWithError(const XMLManagerException&, int64_t tag) {
    loadError(parseError(), tag);
}

// Works in two passes: the first collects nodes and may return with an error, the second, from
// deleteAll() on, changes the live state. The collected pugi nodes are handles that stay valid
// because parsed holds their document through the call.
void TovFile::onParseIsFinish(const XmlDocument& parsed, const XmlElement& root, int64_t tag) {
    if (!root || !named(root.node, "TOVFILE") || !xmlDepthWithin(root.node, kMaxXmlDepth)) {
        loadError(parseError(), tag);  // deciphered, but not a patch
        return;
    }
    if (std::string why = notAPatch(root.node); !why.empty()) {
        loadError(parseError(why), tag);
        return;
    }
    // Read everything first; the patch in place is replaced only then.
    struct Library {
        FYXLibraryRef library;
        std::vector<pugi::xml_node> fixtures;
    };
    std::vector<Library> libraries;
    std::vector<pugi::xml_node> groups;
    XmlElement settings;
    // Starts from the current numbers, so a version that does not read keeps its old value. Slot 0
    // is SDKVERSION and slot 1 TOVVERSION, so versions must hold at least two entries.
    std::vector<double> read = versions;
    int skipped = 0;
    for (pugi::xml_node child : root.node.children()) {
        if (named(child, "PATCH")) {
            for (pugi::xml_node list : child.children()) {
                if (!named(list, "FIXTURES")) continue;
                // A fixture belongs to the nearest library before it in the same list: A, 1, 2, B,
                // 3 gives fixtures 1 and 2 to A, and 3 to B. A fixture ahead of the first library
                // is passed over without being counted.
                Library* current = nullptr;
                for (pugi::xml_node item : list.children()) {
                    if (named(item, "FYXLIBRARY")) {
                        // A library over the limits refuses the whole patch, whereas an unreadable
                        // fixture is just skipped and reported at the end.
                        if (std::string why = FYXLibraryLimits::whyTooLarge(item); !why.empty()) {
                            loadError(parseError("a fixture library of the patch holds " + why),
                                      tag);
                            return;
                        }
                        auto library = std::make_shared<FYXLibrary>();
                        library->parseJdomElement(XmlElement{parsed, item});
                        libraries.push_back({library, {}});
                        // push_back may move the entries, so the pointer is taken again after each
                        // one.
                        current = &libraries.back();
                    } else if (named(item, "FIXTURE") && current) {
                        if (fixtureReads(item, *current->library)) {
                            current->fixtures.push_back(item);
                        } else {
                            ++skipped;
                        }
                    }
                }
            }
        } else if (named(child, "SETTINGS")) {
            settings = XmlElement{parsed, child};
            for (size_t i = 0; i < 2; ++i) {
                const char* key = i == 0 ? "SDKVERSION" : "TOVVERSION";
                if (auto value = FYXValue::real(child.attribute(key).value())) read[i] = *value;
            }
        } else if (named(child, "FIXTUREGROUP")) {
            for (pugi::xml_node group : child.children()) {
                if (named(group, "GROUP")) groups.push_back(group);
            }
        }
    }

    Fixture::deleteAll();
    for (const auto& entry : libraries) {
        for (const auto& node : entry.fixtures) {
            Fixture::createFixture(entry.library)->parseJdomElement(XmlElement{parsed, node});
        }
    }
    for (const auto& node : groups)
        FixtureGroup::create()->parseJdomElement(XmlElement{parsed, node});
    // Copied into a document of its own, so the store does not hold the parsed patch in memory.
    // Without SETTINGS the earlier presets stay.
    if (settings) setStoredPresets(settings);
    versions = read;
    // One error per skipped fixture, ahead of the result: with 2 of 10 unreadable, the delegate
    // sees two onLoadError calls and then onLoadResult. Going through loadError() here would
    // release the queue too early.
    for (int i = 0; i < skipped; ++i) {
        if (mLoaderDelegate) mLoaderDelegate->onLoadError(parseError(), tag);
    }
    if (mLoaderDelegate) {
        mLoaderDelegate->onLoadResult(shared_from_this(), tag, storedPresets(), versions);
    }
    finish();
}

void TovFile::onCreateIsStart(const FilePtr& file, int64_t tag) {
    document = std::make_shared<pugi::xml_document>();
    pugi::xml_node root = document->append_child("TOVFILE");
    attribute(root, "VERSION", "3");
    attribute(root, "TYPE", "PATCH");
    pugi::xml_node configuration = root.append_child("CONFIGURATION");
    for (const char* key :
         {"NBUNIVERS", "SAVELTP", "PLAYCYC", "PRIOKEY", "LTP", "HTP", "AFFTRIG", "NBCHANNEL"}) {
        attribute(configuration, key, std::strcmp(key, "NBUNIVERS") == 0 ? "1" : "0");
    }
    for (const char* key : {"FLAG", "COLORCHANNEL", "OUTMODE", "OUTMODEL"}) {
        attribute(configuration.append_child(key), "UNIVERSC_0", kUniverse);
    }

    // One run per library, in the order each library first appears.
    const auto fixtures = Fixture::getFixtures();
    // Each run is created with its first fixture, so front() is valid. Fixtures on libraries A, B,
    // A are written as library A, its two fixtures, library B, its one: the order by which
    // onParseIsFinish() pairs them again.
    std::vector<std::vector<Fixture::Ref>> byLibrary;
    for (const auto& fixture : fixtures) {
        auto same = std::find_if(byLibrary.begin(), byLibrary.end(), [&](const auto& run) {
            return run.front()->getFYXLibrary() == fixture->getFYXLibrary();
        });
        if (same == byLibrary.end()) {
            byLibrary.push_back({fixture});
        } else {
            same->push_back(fixture);
        }
    }
    pugi::xml_node patch = root.append_child("PATCH");
    attribute(patch, "NBFIXTURE", std::to_string(fixtures.size()));
    pugi::xml_node list = patch.append_child("FIXTURES");
    for (const auto& run : byLibrary) {
        list.append_copy(run.front()->getFYXLibrary()->createJdomElement().node);
        for (const auto& fixture : run) list.append_copy(fixture->createJdomElement().node);
    }
    pugi::xml_node groups = root.append_child("FIXTUREGROUP");
    attribute(groups, "TYPE", "LIRRA2");
    for (const auto& group : FixtureGroup::getListGroup()) {
        groups.append_copy(group->createJdomElement().node);
    }
    std::string text;
    try {
        // xmlString() can throw, so this trace sits inside the try too. The presets are appended
        // after it and do not show in it.
        printLine("here at document?.root.xml: " + XmlElement{document, root}.xmlString());
        // An element without a name would not be XML.
        XmlElement settings = storedPresets();
        if (settings && settings.node.type() == pugi::node_element && *settings.node.name()) {
            root.append_copy(settings.node);
        }
        text = XmlElement{document, root}.xmlString();
    } catch (const XMLManagerException& error) {
        // Nested too deep to write: nothing is written.
        if (mSaveDelegate) mSaveDelegate->onSaveError(error, tag);
        finish();
        return;
    }
    // When encode() does not throw, the request stays open until onEncodeResult() or
    // onEncodeError() ends it. A finish() on that path would let the next request start before the
    // file is written.
    try {
        Cryptographer::encode(text, file, shared_from_this(), lock(), tag);
    } catch (const CryptographerException&) {
        if (mSaveDelegate) {
            mSaveDelegate->onSaveError(
                CryptographerException(
                    CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY),
                tag);
        }
        finish();
    }
}

void TovFile::onEncodeResult(const FilePtr& file, int64_t TAG) {
    if (mSaveDelegate) mSaveDelegate->onSaveResult(shared_from_this(), file, TAG);
    finish();
}

void TovFile::onEncodeError(const FilePtr&, const CryptographerException& error, int64_t TAG) {
    // The file was not written: the caller must not take the patch as saved.
    if (mSaveDelegate) mSaveDelegate->onSaveError(error, TAG);
    finish();
}

}  // namespace Tarnwick
