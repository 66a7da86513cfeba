#pragma once

#include <string>

namespace Plendra {

// Titles and values of the add screen's four rows; pair k is row k.
struct AddFixtureCellViewModel {
    std::string firstCellTitle, firstCellValue;
    std::string secondCellTitle, secondCellValue;
    std::string thirdCellTitle, thirdCellValue;
    std::string fourthCellTitle, fourthCellValue;

    bool operator==(const AddFixtureCellViewModel&) const = default;
};

}  // namespace Plendra
