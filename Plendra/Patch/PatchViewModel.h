#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Ground/Required.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Patch/PatchAddressing.h"
#include "Patch/PatchType.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

class ProjectManager;
class TessaroFixture;

// The patch screen's state: the 512 channels of one universe, the fixtures selected on
// the canvas and where one tap on a free channel places them. Changes stay in the
// store's unsaved context until stored or rolled back.
class PatchViewModel {
public:
    static constexpr int kRows = int(kPatchUniverseSize);

    // One selected canvas view, its stored fixture and its library fixture (either may
    // be missing).
    struct Selected {
        TessaroTouchMoveView::Ref view;
        TessaroFixture* fixture = nullptr;
        Tarnwick::Fixture::Ref sdkFixture;
    };
    // Every member given (nullptr: no selection, no redraw, no library fixture).
    struct Neighbours {
        // In the order they were selected.
        Required<std::function<std::vector<Selected>()>> selectedFixtures;
        Required<std::function<void()>> redraw;
        // The library fixture of one effect view (a matrix cell has its own).
        Required<std::function<Tarnwick::Fixture::Ref(const TessaroTouchMoveView&)>>
            libraryFixtureOf;
    };
    // What the screen showing the model is told, all given (nullptr: nobody).
    struct View {
        Required<std::function<void()>> reloadGrid;
        Required<std::function<void(bool)>> showClearPatchButton;
        // The screen's warning; empty hides it.
        Required<std::function<void(const std::string&)>> showWarning;
    };
    enum class CellState { Default, Free, HeldByOthers, Selected };

    // What the canvas supplies and the screen's side, given once.
    PatchViewModel(ProjectManager& manager, Neighbours neighbours, View view);

    const std::function<void()> reloadGrid;
    const std::function<void(bool)> showClearPatchButton;
    const std::function<void(const std::string&)> showWarning;

    std::vector<int64_t> availableChannelsArray;
    std::vector<int64_t> unselectedFixtureChannels;
    std::vector<int64_t> selectedChannelsInAllUniverses;
    std::vector<TessaroFixture*> selectedFixtures;
    std::vector<TessaroFixture*> currentFixtures;
    int64_t currentUniverse = 1;
    PatchType currentPatchType = PatchType::DMX512;
    // Told while the last tap left fixtures without room; empty otherwise.
    std::string warning;

    // Reads the fixture lists once, as the screen appears.
    void load();
    void collectSelectedChannels();
    void refreshChannelAvailability(size_t fixtureIndex);

    // Row 0..511 of the universe shown.
    int64_t absoluteChannel(int row) const { return row + (currentUniverse - 1) * kRows; }
    CellState cellState(int row) const;
    // "001" .. "512".
    static std::string cellText(int row);
    std::string universeTitle() const;
    std::string patchTypeTitle() const { return std::string(patchTypeText(currentPatchType)); }

    // False (nothing changes) unless the tapped channel is a free start.
    bool tapRow(int row);
    // The number of fixtures left without room, which are then unpatched.
    size_t patchSelectedFixtures(int64_t start);
    void patchTypeSelected(PatchType type);
    void universeSelected(int64_t universe);
    void clearPatch();
    // Hands the addresses to the library fixtures, saves and redraws.
    void storeNewAddresses();
    using LibraryFixtureOf = std::function<Tarnwick::Fixture::Ref(const TessaroTouchMoveView&)>;
    // Puts a fixture's library fixture, or a matrix's cells' in their wiring order one
    // channel block apart, at the stored (absolute) address; `single` for a one-cell view.
    static void placeLibraryFixtures(const TessaroTouchMoveView& view,
                                     const TessaroFixture& fixture,
                                     const LibraryFixtureOf& libraryFixtureOf,
                                     const Tarnwick::Fixture::Ref& single = nullptr);
    // Throws every unsaved change of the store away.
    void discardChanges();

private:
    std::vector<Selected> selected() const;
    void marksChanged();
    void setWarning(std::string text);

    ProjectManager& m_manager;
    const Neighbours m_neighbours;
    std::bitset<size_t(kPatchAddressCount)> m_free, m_held, m_selected;
};

}  // namespace Plendra
