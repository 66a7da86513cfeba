#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/LockedListenerSlot.h"
#include "Ground/Required.h"
#include "Patch/AddFixtureCellViewModel.h"
#include "Patch/AddFixtureSelectionType.h"
#include "Store/EditedRowOpening.h"
#include "Store/LibraryLoadListener.h"
#include "Store/ProjectManager.h"

namespace Plendra {

class TessaroFileManager;

// What the user settles before new fixtures appear on the canvas: kind, type,
// number, size and patching; the rows of the add screen, its option lists, the
// DMX space check and the creation of the fixtures through the store.
class AddFixtureViewModel : private LibraryLoadListener {
public:
    // The fixture-library folder as this model uses it, every member given (nullptr: no
    // files, none written, none loaded).
    struct Library {
        Required<std::function<std::vector<std::string>()>> fileNames;
        Required<std::function<bool(const std::string& type)>> fileExists;
        // Stores the document text as the type's file; `done(ok, message)` may run on
        // any thread.
        Required<std::function<void(const std::string& text, const std::string& type,
                                    std::function<void(bool, const std::string&)> done)>>
            write;
        // The type's file has been loaded into the fixture library.
        Required<std::function<bool(const std::string& type)>> isLoaded;
        // Why the type's file could not be read; empty while it is not known as unreadable.
        Required<std::function<std::string(const std::string& type)>> unreadable;
        // The folder's manager whose loads this model hears for its life (nullptr: none; the
        // caller tells `libraryAdded` itself).
        Required<std::shared_ptr<TessaroFileManager>> loads;
    };

    explicit AddFixtureViewModel(ProjectManager& manager, Library library);
    // The process-wide instance over the shared store and the app's library folder.
    static AddFixtureViewModel& shared();
    // Library access over a file manager, whose loads the model hears.
    static Library libraryOf(const std::shared_ptr<TessaroFileManager>& files);

    // The add screen shown (the one attached last answers).
    class Listener {
    public:
        virtual void reloadFixtureTable() = 0;
        // Opens the option list of the property just chosen.
        virtual void selectionMade() = 0;
        virtual void updateWarning(const std::string& warning) = 0;
        // A new type's file could not be stored or read; nothing is added then.
        virtual void showAlert(const std::string& message) = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& screen) {
        return {m_listeners, screen};
    }
    Listener* listener() const { return m_listeners.get(); }

    std::vector<std::string> selectionData;
    // The canvas fixtures are added to: its zoom reset and fitted once they are.
    class ZoomDelegate {
    public:
        virtual void resetZoom() = 0;

    protected:
        ~ZoomDelegate() = default;
    };
    [[nodiscard]] ListenerSlot<ZoomDelegate>::Registration attach(ZoomDelegate& delegate) {
        return {m_zoomDelegates, delegate};
    }
    ZoomDelegate* zoomDelegate() const { return m_zoomDelegates.get(); }
    AddFixtureCellViewModel addFixtureCellViewModel;
    std::string currentNoOfFixtures = "1";
    std::vector<CHANNEL_TYPE> currentFixtureType{CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN,
                                                 CHANNEL_TYPE::BLUE};
    std::string warning;
    bool addLoadedFYX = false;
    AddFixtureType addFixtureType = AddFixtureType::MONO;
    // The add goes on as a colour fixture's once the custom editor built the type, but the
    // fixtures it makes are custom ones (stored as such).
    bool customFixture = false;
    int64_t fixturePropertyIndex = 0;
    int64_t fixtureSelectionIndex = 0;
    double rowHeight = 64;
    std::string currentPatching;
    std::string currentWidth = "1";
    std::string currentHeight = "1";
    AddFixtureSelectionType currentFixtureSelectionType = AddFixtureSelectionType::FIXTURE_TYPE;

    void reloadSelectionCells();
    void selectProperty();
    void loadSelectionData();
    void applySelection();
    void addCustomChannel(CHANNEL_TYPE type);
    bool checkPatchSpace();
    // `finishedAddingFixtures` (may be null) runs once this add's fixtures exist: at once, or
    // after a new type's file has been stored and loaded; not when the add is refused or its
    // file cannot be stored. A later add replaces a waiting one. A waiting add is dropped, told,
    // when another project (or the same one anew) has been opened meanwhile.
    void startAddingFixtures(std::function<void()> finishedAddingFixtures);
    // Fixtures the canvas could not make are not kept: the screen is told how many.
    void addFixtures();
    static std::string notAddedText(int64_t dropped, int64_t asked);
    // The fixture library grew: a waiting add goes on once its own type is loaded.
    void libraryAdded() override;
    // A waiting add whose file could not be read ends, told.
    void libraryUnreadable() override;
    std::string currentFixtureTypeString() const;
    // What the screen says of the current type's library file when it could not be read.
    std::string libraryWarning() const;

    static std::string fixtureTypeText(const std::vector<CHANNEL_TYPE>& type);
    static const std::vector<std::string>& numberOptions();
    static std::vector<std::string> patchingOptions();
    // A decimal text as a count, 0 (or `otherwise`) when it is no number in 0-32767.
    static int64_t count(const std::string& text, int64_t otherwise = 0);

private:
    void hideLoadingOverlay() override {}
    void refuseAdd(const std::string& message);

    ProjectManager& m_manager;
    Library m_library;
    std::optional<std::string> m_waitingType;
    // The project open when the waiting add was asked for.
    EditedRowOpening m_addProjectOpening{m_manager};
    // `selectionData` holds the type list as the option list shows it.
    bool m_typesListed = false;
    std::function<void()> m_finishedAddingFixtures;
    ListenerSlot<Listener> m_listeners;
    ListenerSlot<ZoomDelegate> m_zoomDelegates;
    std::unique_ptr<LockedListenerSlot<LibraryLoadListener>::Registration> m_loadsLink;
};

}  // namespace Plendra
