#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Store/ProjectManager.h"

namespace Plendra {

// Reuse identifiers of the screens' cells, and of two header views.
const std::vector<std::string>& cellIdentifiers();
// Identifiers of the segues the screens perform or test.
const std::vector<std::string>& segueIdentifiers();
bool isCellIdentifier(std::string_view identifier);
bool isSegueIdentifier(std::string_view identifier);

// The segues the shell itself performs.
inline constexpr const char* kBackToProjectViewSegue = "BackToProjectViewSegue";
inline constexpr const char* kFixtureArrangerSegue = "FixtureArrangerSegue";
inline constexpr const char* kInfoDeviceSegue = "InfoDeviceSegue";

// The kind of fixture to add, by its stored number 1 to 5.
std::optional<AddFixtureType> addFixtureTypeFromRaw(uint16_t raw);
uint16_t addFixtureTypeRaw(AddFixtureType type);

}  // namespace Plendra
