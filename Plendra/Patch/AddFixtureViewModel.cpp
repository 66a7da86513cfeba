/*
 * Drives the add-fixture screen: a tapped row chooses a property, its option list is loaded, and
 * the picked entry goes back into the current settings, from which the rows are rebuilt. Sizes and
 * numbers are kept as texts and parsed when space is checked or fixtures are made. Starting an add
 * either creates the fixtures at once or keeps the type's name in `m_waitingType` until its
 * library file is loaded. Load notices then resume that add or refuse it.
 */
#include "Patch/AddFixtureViewModel.h"

#include <charconv>
#include <utility>

#include "Ground/LocalizedTexts.h"
#include "Ground/ProcessWide.h"
#include "Patch/PatchAddressing.h"
#include "Platform/DispatchQueue.h"
#include "Store/Channel.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Store/UnreadableLibraryTexts.h"
#include "Writers/FixtureTypeString.h"
#include "Writers/XMLGenerator.h"

namespace Plendra {

namespace {

const std::string& text(const char* key) { return localizedText(key); }

}  // namespace

AddFixtureViewModel::AddFixtureViewModel(ProjectManager& manager, Library library)
    : currentPatching(text("Patch to DMX512")), m_manager(manager), m_library(std::move(library)) {
    // Linked in the body, after the other members exist, because a load notice may use them as
    // soon as the link is made.
    if (m_library.loads)
        m_loadsLink.reset(new LockedListenerSlot<LibraryLoadListener>::Registration(
            m_library.loads->attach(*this)));
}

AddFixtureViewModel::Library AddFixtureViewModel::libraryOf(
    const std::shared_ptr<TessaroFileManager>& files) {
    // Each closure keeps its own shared reference, so the file manager lives at least as long as
    // this library or a copy of it.
    return {
        .fileNames = [files] { return files->libraryFileNames(); },
        .fileExists =
            [files](const std::string& type) {
                return XMLGenerator::customFixtureFileExists(type, *files);
            },
        .write = [files](
                     const std::string& xml, const std::string& type,
                     auto done) { XMLGenerator::writeCustomFixtureFile(xml, type, done, files); },
        .isLoaded =
            [files](const std::string& type) { return files->loadedLibrary(type) != nullptr; },
        .unreadable =
            [files](const std::string& type) {
                // A file of the type's name holding another count of channels is no more usable.
                const auto kinds = channelTypes(type);
                return files->unusableReason(type, kinds ? kinds->size() : 0);
            },
        .loads = files,
    };
}

AddFixtureViewModel& AddFixtureViewModel::shared() {
    return ProcessWide<AddFixtureViewModel>::get("AddFixtureViewModel");
}

// The whole text has to be one number: "12" gives 12, while "", "12x", " 12", "+5", "-1" and
// "40000" give `otherwise`. The upper limit is what lets `checkPatchSpace` narrow the result to
// `int16_t` without loss.
int64_t AddFixtureViewModel::count(const std::string& text, int64_t otherwise) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 32767)
        return otherwise;
    return value;
}

// Built once, on the first call. Index i holds the number i + 1, so a `fixturePropertyIndex` of 11
// picks "12".
const std::vector<std::string>& AddFixtureViewModel::numberOptions() {
    static const std::vector<std::string> numbers = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 50; ++i) n.push_back(std::to_string(i));
        return n;
    }();
    return numbers;
}

// `checkPatchSpace` and `addFixtures` recognise an unpatched add by comparing `currentPatching`
// with `text("Don't Patch")`. The entries must therefore come from the same keys, or a picked
// option would no longer match.
std::vector<std::string> AddFixtureViewModel::patchingOptions() {
    return {text("Don't Patch"), text("Patch to DMX512")};
}

// For display: two types get a word, the others show their letters. Library files are looked up by
// `fixtureTypeString` itself, so this text must not be used as a file name.
std::string AddFixtureViewModel::fixtureTypeText(const std::vector<CHANNEL_TYPE>& type) {
    std::string letters = fixtureTypeString(type);
    if (letters == "D") return text("Dimmer");
    if (letters == "Ct") return text("Temperature");
    return letters;
}

std::string AddFixtureViewModel::currentFixtureTypeString() const {
    return fixtureTypeText(currentFixtureType);
}

// Besides filling the rows, this forces the settings that the kind does not offer. A matrix is one
// fixture, a strip is one fixture of height 1, and the other kinds are 1 by 1. Going from a 16 by
// 8 matrix to a mono fixture thus resets both sizes to "1". The fourth pair is written for a
// matrix, the kind with four rows.
void AddFixtureViewModel::reloadSelectionCells() {
    auto& c = addFixtureCellViewModel;
    std::string type = currentFixtureTypeString();
    std::string patching = lookUpText(currentPatching.c_str());
    // Strings assigned whole: gcc 12 at -O3 takes a literal copied in place for an overlap.
    switch (addFixtureType) {
        case AddFixtureType::MATRIX:
            currentNoOfFixtures = std::string("1");
            c.firstCellTitle = text("Type"), c.firstCellValue = type;
            c.secondCellTitle = text("Width"), c.secondCellValue = currentWidth;
            c.thirdCellTitle = text("Height"), c.thirdCellValue = currentHeight;
            c.fourthCellTitle = text("Patching"), c.fourthCellValue = patching;
            break;
        case AddFixtureType::STRIP:
            currentNoOfFixtures = std::string("1");
            currentHeight = std::string("1");
            c.firstCellTitle = text("Type"), c.firstCellValue = type;
            c.secondCellTitle = text("Dots"), c.secondCellValue = currentWidth;
            c.thirdCellTitle = text("Patching"), c.thirdCellValue = patching;
            break;
        default:
            currentWidth = std::string("1");
            currentHeight = std::string("1");
            c.firstCellTitle = text("No. of fixtures"), c.firstCellValue = currentNoOfFixtures;
            c.secondCellTitle = text("Type"), c.secondCellValue = type;
            c.thirdCellTitle = text("Patching"), c.thirdCellValue = patching;
            break;
    }
}

// The row numbers here must follow the cell order set in `reloadSelectionCells`: row 1 is the
// width for a matrix but the type for a mono fixture. For mono and colour, a row other than 1 or 2
// counts as the number of fixtures. A matrix or strip row out of range finds no property, so the
// previous property and list stay.
void AddFixtureViewModel::selectProperty() {
    using S = AddFixtureSelectionType;
    int64_t row = fixtureSelectionIndex;
    std::optional<S> property;
    switch (addFixtureType) {
        case AddFixtureType::MONO:
        case AddFixtureType::COLOUR:
            property = row == 1 ? S::FIXTURE_TYPE : row == 2 ? S::PATCHING : S::NUMBER_OF_FIXTURES;
            break;
        case AddFixtureType::MATRIX: {
            static constexpr S rows[] = {S::FIXTURE_TYPE, S::WIDTH, S::HEIGHT, S::PATCHING};
            if (row >= 0 && row < 4) property = rows[row];
            break;
        }
        case AddFixtureType::STRIP: {
            static constexpr S rows[] = {S::FIXTURE_TYPE, S::WIDTH, S::PATCHING};
            if (row >= 0 && row < 3) property = rows[row];
            break;
        }
        case AddFixtureType::CUSTOM:
            break;
    }
    if (property) {
        currentFixtureSelectionType = *property;
        loadSelectionData();
    }
    if (auto* l = listener()) l->selectionMade();
}

void AddFixtureViewModel::loadSelectionData() {
    using S = AddFixtureSelectionType;
    // Set for each property, so opening a number list after the type list clears it.
    // `applySelection` may read `selectionData` as type names only while this is true.
    m_typesListed = currentFixtureSelectionType == S::FIXTURE_TYPE;
    switch (currentFixtureSelectionType) {
        case S::FIXTURE_TYPE:
            selectionData =
                m_library.fileNames ? m_library.fileNames() : std::vector<std::string>{};
            break;
        case S::NUMBER_OF_FIXTURES:
        case S::WIDTH:
        case S::HEIGHT:
            selectionData = numberOptions();
            break;
        case S::PATCHING:
            selectionData = patchingOptions();
            break;
        default:
            break;
    }
}

// Looks up `fixturePropertyIndex` in the current property's list. An index outside the list
// changes no setting, though the rows are still rebuilt. Numbers and patching options are fetched
// afresh because they are fixed, while type names come from the list as it was shown.
void AddFixtureViewModel::applySelection() {
    using S = AddFixtureSelectionType;
    // A custom type grows through `addCustomChannel` instead, so a pick must not overwrite it.
    if (addFixtureType == AddFixtureType::CUSTOM) return;
    auto entry = [i = fixturePropertyIndex](const std::vector<std::string>& list) {
        return i >= 0 && size_t(i) < list.size() ? std::optional(list[size_t(i)]) : std::nullopt;
    };
    switch (currentFixtureSelectionType) {
        case S::FIXTURE_TYPE: {
            // The row shows what the folder held when the list opened; a file written since
            // (a download's library) would move the folder's entries under the designer's tap.
            auto name = m_typesListed ? entry(selectionData)
                                      : entry(m_library.fileNames ? m_library.fileNames()
                                                                  : std::vector<std::string>{});
            auto type = name ? channelTypes(*name) : std::nullopt;
            if (!type) {
                // A file the folder holds under another kind of name is no type to add: the
                // list closes on it, so the window says why the type stayed.
                if (auto* l = listener(); l && name)
                    l->showAlert("The fixture library file \"" + *name +
                                 "\" is not named by channel letters (such as RGBW), so it is "
                                 "no fixture type to add: the type stays " +
                                 currentFixtureTypeString() + ".");
                break;
            }
            // Reached only with a readable type, so a failed pick leaves both the type and the
            // store's channels alone. The channels are then rebuilt in the type's order: four
            // letters such as RGBW make four `addChannel` calls.
            currentFixtureType = *type;
            m_manager.clearFixtureChannels();
            for (auto kind : currentFixtureType) m_manager.addChannel(kind);
            break;
        }
        case S::NUMBER_OF_FIXTURES:
            if (auto v = entry(numberOptions())) currentNoOfFixtures = *v;
            break;
        case S::WIDTH:
            if (auto v = entry(numberOptions())) currentWidth = *v;
            break;
        case S::HEIGHT:
            if (auto v = entry(numberOptions())) currentHeight = *v;
            break;
        case S::PATCHING:
            if (auto v = entry(patchingOptions())) currentPatching = *v;
            break;
        default:
            break;
    }
    reloadSelectionCells();
    if (auto* l = listener()) l->reloadFixtureTable();
}

// The type grows only if the store's list did. This keeps both lists equally long and in the same
// order, which the custom editor relies on when it deletes or moves a row by its index.
void AddFixtureViewModel::addCustomChannel(CHANNEL_TYPE type) {
    size_t before = m_manager.fixtureChannels.size();
    m_manager.addChannel(type);
    if (m_manager.fixtureChannels.size() > before) currentFixtureType.push_back(type);
    if (auto* l = listener()) l->reloadFixtureTable();
}

// Tries the add out with temporary fixtures of the wanted size, each with one channel per entry of
// the type, and asks for a free block for them. The store's `patchStartAddress` changes only when
// the block fits, so a failed check leaves the earlier address in place.
bool AddFixtureViewModel::checkPatchSpace() {
    // A block that is not patched needs no room.
    if (currentPatching == text("Don't Patch")) return true;
    int64_t w = count(currentWidth), h = count(currentHeight), n = count(currentNoOfFixtures);
    // The candidates and their channels are passed on as raw pointers; this vector keeps them
    // alive until the search is done.
    std::vector<std::unique_ptr<StoreObject>> owned;
    std::vector<TessaroFixture*> candidates;
    for (int64_t i = 0; i < n; ++i) {
        auto f = std::make_unique<TessaroFixture>();
        f->setRows(int16_t(h));
        f->setColumns(int16_t(w));
        f->setPatching(true);
        for (size_t k = 0; k < currentFixtureType.size(); ++k) {
            auto c = std::make_unique<Channel>();
            f->addChannelObject(c.get());
            owned.push_back(std::move(c));
        }
        candidates.push_back(f.get());
        owned.push_back(std::move(f));
    }
    auto free = findFreePatchAddresses(candidates, 0, true, m_manager);
    if (free.empty()) return false;
    // A free block can still be too short once a fixture that would run over the end of
    // universe 1 starts again in universe 2: the add would drop the last ones.
    const int64_t footprint = int64_t(currentFixtureType.size()) * w * h;
    // The footprint is that of one fixture: an RGB strip of 10 dots takes 3 * 10 * 1 = 30
    // channels. The check needs it together with the number of fixtures, because where each one
    // starts depends on those before it.
    if (!m_manager.patchBlockFits(free.front(), footprint, n)) return false;
    m_manager.patchStartAddress = free.front();
    return true;
}

// There are three ways on: a loaded file adds at once, a file still loading waits for its notice,
// and a missing file is generated and written first, then waits. `addLoadedFYX` and
// `m_waitingType` together mark a waiting add; the load notices do nothing unless both are set.
void AddFixtureViewModel::startAddingFixtures(std::function<void()> finishedAddingFixtures) {
    // Returns before anything is touched: an add already waiting keeps its callback, and the new
    // callback is dropped without being run.
    if (warning == text("Insufficient continous space for fixtures")) return;
    addLoadedFYX = true;
    m_finishedAddingFixtures = std::move(finishedAddingFixtures);
    // Notes the project open now, for `libraryAdded` to check after the wait.
    m_addProjectOpening.chosen();
    std::string name = fixtureTypeString(currentFixtureType);
    if (m_library.fileExists && m_library.fileExists(name)) {
        // Only a loaded library makes fixtures that can be drawn: none is stored without, nor
        // from one whose channels are not the type's.
        const std::string reason = m_library.unreadable ? m_library.unreadable(name) : "";
        if (!reason.empty()) return refuseAdd(UnreadableLibraryTexts::addRefused(name, reason));
        if (m_library.isLoaded && m_library.isLoaded(name)) {
            // Ends an earlier wait first; otherwise a later load notice would run `addFixtures` a
            // second time.
            m_waitingType.reset();
            overflowPatchOffset = 0;
            addFixtures();
            return;
        }
        m_waitingType = name;  // still loading: the add goes on once it has
        return;
    }
    // Set before the write begins, since both `failed` and the load notices compare against it.
    m_waitingType = name;
    std::string xml = xmlDocumentText(XMLGenerator::makeFixtureDocument(currentFixtureType));
    auto failed = [this, name](const std::string& message) {
        // A write can fail after the user has started an add of another type. That newer add must
        // not be refused for it, so the failure counts only while its own type is still awaited.
        if (m_waitingType != name) return;
        refuseAdd("The fixture type could not be stored: " + message);
    };
    if (!m_library.write) return failed("no fixture library");
    m_library.write(xml, name, [this, failed](bool ok, const std::string& message) {
        // The result may come on any thread, so it moves to the main queue before a member is
        // touched. The message is copied because the referenced text may be gone when the task
        // runs.
        Platform::DispatchQueue::main()->async([this, failed, ok, message] {
            if (!ok) return failed(message);
            libraryAdded();  // a load that already ended is not missed
        });
    });
}

// The common end of an add that fails. The alert comes last, when the state is already clear, so a
// listener that starts a new add from it does not have that add wiped.
void AddFixtureViewModel::refuseAdd(const std::string& message) {
    // The add is over: nothing waits for a file that cannot be stored or read.
    m_waitingType.reset();
    m_finishedAddingFixtures = nullptr;
    addLoadedFYX = false;
    if (auto* l = listener()) l->showAlert(message);
}

// The notice names no type, so it may concern another file. Asking for the awaited type's reason
// settles it: an empty one means the add keeps waiting.
void AddFixtureViewModel::libraryUnreadable() {
    if (!addLoadedFYX || !m_waitingType || !m_library.unreadable) return;
    const std::string reason = m_library.unreadable(*m_waitingType);
    if (!reason.empty()) refuseAdd(UnreadableLibraryTexts::addRefused(*m_waitingType, reason));
}

std::string AddFixtureViewModel::libraryWarning() const {
    // The file goes by the channel letters, not by the word the screen may show for them, such as
    // the one for "D".
    const std::string name = fixtureTypeString(currentFixtureType);
    const std::string reason = m_library.unreadable ? m_library.unreadable(name) : "";
    if (reason.empty()) return {};
    return "The fixture library file \"" + UnreadableLibraryTexts::fileName(name) +
           "\" could not be read: " + reason;
}

// Runs on load notices and also straight after a successful write, so one add may pass here
// several times. It returns until the awaited type is loaded, then checks that the file is usable
// and that the project is still the same.
void AddFixtureViewModel::libraryAdded() {
    if (!addLoadedFYX || !m_waitingType) return;
    if (!m_library.isLoaded || !m_library.isLoaded(*m_waitingType)) return;
    if (const std::string reason = m_library.unreadable ? m_library.unreadable(*m_waitingType) : "";
        !reason.empty())
        return refuseAdd(UnreadableLibraryTexts::addRefused(*m_waitingType, reason));
    // Added now they would land in the project open now, and its undo would take them away
    // with that project's own fixtures. The type's file stays: Add again adds at once.
    if (!m_addProjectOpening.chosenInOpenProject())
        return refuseAdd(
            "The fixtures were not added: a project was opened while their fixture type was "
            "being stored and loaded. Please add them again.");
    // Cleared before the fixtures are made, so a further notice finds nothing waiting and cannot
    // add them twice.
    m_waitingType.reset();
    // Zeroed ahead of both calls of `addFixtures` here, so that a value left from an earlier add
    // does not carry over.
    overflowPatchOffset = 0;
    addFixtures();
}

void AddFixtureViewModel::addFixtures() {
    bool patched = currentPatching != text("Don't Patch");
    int64_t n = count(currentNoOfFixtures);
    // An unreadable size falls back to 1, but an unreadable number gives 0, and then the loop
    // makes nothing and the callback still runs.
    int64_t rows = count(currentHeight, 1), columns = count(currentWidth, 1);
    int64_t dropped = 0;
    {
        // One commit for the add: each fixture is saved three times, and a flush to the disk
        // each made fifty fixtures wait for 150 of them.
        ProjectManager::SaveBatch batch(m_manager);
        // A failed creation adds 1 to `dropped` and the loop goes on, so the others are still
        // made. With 5 asked and 2 failed, the alert begins "2 of 5 fixtures".
        for (int64_t i = 0; i < n; ++i)
            dropped += !m_manager.createFixture(
                currentFixtureType, customFixture ? AddFixtureType::CUSTOM : addFixtureType, rows,
                columns, patched, int64_t(currentFixtureType.size()), n - 1, i, true);
    }
    // The screen closes as after any add: the designer would count the fixtures to notice.
    if (auto* l = listener(); l && dropped > 0) l->showAlert(notAddedText(dropped, n));
    // Taken out of the member before it runs: it cannot run twice, and if it starts another add,
    // that add's callback is not overwritten. The save batch has ended by then.
    if (auto finished = std::exchange(m_finishedAddingFixtures, nullptr)) finished();
}

std::string AddFixtureViewModel::notAddedText(int64_t dropped, int64_t asked) {
    return std::to_string(dropped) + " of " + std::to_string(asked) +
           " fixtures could not be added: the canvas could not make them from their fixture "
           "library.";
}

}  // namespace Plendra
