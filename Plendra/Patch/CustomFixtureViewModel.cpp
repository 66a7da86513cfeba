/*
 * Edits a custom fixture type as a list of channels kept twice: as objects in the store's
 * `fixtureChannels` and as kinds in the add model's `currentFixtureType`. Adding, deleting and
 * dragging change both at the same index, so a row number means the same channel in each. `load`
 * comes first, since it empties both lists and sets the heights the layout is computed from.
 * `accept` hands the finished type back to the add flow.
 */
#include "Patch/CustomFixtureViewModel.h"

#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "Store/Channel.h"

namespace Plendra {

CustomFixtureViewModel::CustomFixtureViewModel(AddFixtureViewModel& add, ProjectManager& manager)
    : m_add(add), m_manager(manager) {}

const std::vector<CHANNEL_TYPE>& CustomFixtureViewModel::buttonKinds() {
    using C = CHANNEL_TYPE;
    // Also the set of kinds `addChannel` accepts: a kind missing here is refused there.
    static const std::vector<CHANNEL_TYPE> kinds{
        C::RED,        C::GREEN,      C::BLUE,  C::DIMMER, C::OTHER,
        C::COLD_WHITE, C::WARM_WHITE, C::WHITE, C::AMBER,  C::COLOR_TEMPERATURE};
    return kinds;
}

// A view height of 1300 gives a `maxHeight` of 910 and a `rowHeight` of 100.
void CustomFixtureViewModel::load(double height) {
    viewHeight = height;
    maxHeight = 0.7 * height;
    rowHeight = height / 13;
    while (!m_manager.fixtureChannels.empty()) dropChannel(m_manager.fixtureChannels.size() - 1);
    m_add.currentFixtureType.clear();
    initialDrag = true;
}

bool CustomFixtureViewModel::addChannel(std::optional<CHANNEL_TYPE> kind) {
    if (count() >= kMaxChannels || !kind) return false;
    const auto& kinds = buttonKinds();
    if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) return false;
    m_add.addCustomChannel(*kind);
    return true;
}

// The caller must pass a valid row. Only the store's list shrinks here, so `deleteRow` removes the
// kind itself. The entry leaves the list before the object is deleted, so the list does not keep a
// pointer to it.
void CustomFixtureViewModel::dropChannel(size_t row) {
    auto& channels = m_manager.fixtureChannels;
    Channel* channel = channels[row];
    channels.erase(channels.begin() + std::ptrdiff_t(row));
    // A channel of no fixture would otherwise be stored on the next save.
    if (channel && !channel->fixture()) m_manager.context().deleteObject(channel);
}

bool CustomFixtureViewModel::deleteRow(size_t row) {
    auto& kinds = m_add.currentFixtureType;
    if (row >= kinds.size() || row >= m_manager.fixtureChannels.size()) return false;
    dropChannel(row);
    kinds.erase(kinds.begin() + std::ptrdiff_t(row));
    return true;
}

std::optional<CustomFixtureViewModel::Row> CustomFixtureViewModel::row(size_t index) const {
    if (index >= m_manager.fixtureChannels.size() || !m_manager.fixtureChannels[index])
        return std::nullopt;
    const Channel& channel = *m_manager.fixtureChannels[index];
    Row r;
    r.number = std::to_string(index + 1);
    r.imageName = channel.imageAssetName().value_or("");
    const std::string key = channel.name().value_or("");
    r.name = key.empty() ? std::string() : lookUpText(key.c_str(), "Name of the channel");
    r.showsSwatches = channel.color1() != 0;
    r.color1 = channelBadgeColor(channel.color1());
    r.color2 = channelBadgeColor(channel.color2());
    return r;
}

std::string CustomFixtureViewModel::channelTotalText() const {
    return " (" + std::to_string(count()) + " ch.)";
}

std::string CustomFixtureViewModel::title() const { return m_add.currentFixtureTypeString(); }

// Called for each step of a drag, but only the first sets the origin: steps 0 to 1 and 1 to 2
// leave the origin at 0 and the last row at 2.
void CustomFixtureViewModel::dragCellFrom(size_t from, size_t to) {
    if (initialDrag) {
        draggingFromIndexPath = from;
        initialDrag = false;
    }
    m_lastStepRow = to;
}

// The lists change only now, in one move from origin to target. The target counts after the
// removal: moving row 0 of R, G, B, W to 2 leaves G, B, W, then gives G, B, R, W.
void CustomFixtureViewModel::endDragCellTo(std::optional<size_t> row) {
    if (initialDrag) return;
    initialDrag = true;
    auto& kinds = m_add.currentFixtureType;
    auto& channels = m_manager.fixtureChannels;
    const size_t from = draggingFromIndexPath;
    if (from >= kinds.size() || from >= channels.size()) return;
    // Released over no row: where the row was last stepped to, not the top.
    const size_t target = std::min(row.value_or(m_lastStepRow), kinds.size() - 1);
    Channel* channel = channels[from];
    channels.erase(channels.begin() + std::ptrdiff_t(from));
    channels.insert(channels.begin() + std::ptrdiff_t(target), channel);
    const CHANNEL_TYPE kind = kinds[from];
    kinds.erase(kinds.begin() + std::ptrdiff_t(from));
    kinds.insert(kinds.begin() + std::ptrdiff_t(target), kind);
}

CustomFixtureViewModel::Size CustomFixtureViewModel::preferredContentSize() const {
    // `kPreferredHeight` already includes the first row, so four channels add three row heights,
    // up to `maxHeight`.
    const double wanted = (double(count()) - 1) * rowHeight + kPreferredHeight;
    return {kPreferredWidth, wanted < maxHeight ? wanted : maxHeight};
}

double CustomFixtureViewModel::tableHeight() const {
    return std::min(double(count()) * rowHeight, kTableHeightRatio * viewHeight);
}

void CustomFixtureViewModel::cancel() {
    while (!m_manager.fixtureChannels.empty()) dropChannel(m_manager.fixtureChannels.size() - 1);
}

void CustomFixtureViewModel::accept() {
    if (!acceptEnabled()) return;
    // Set before the reload, which picks the rows by kind. It also lets `applySelection` work
    // again, as that ignores picks for a custom kind.
    m_add.addFixtureType = AddFixtureType::COLOUR;
    m_add.reloadSelectionCells();
}

}  // namespace Plendra
