/*
 * Checks how a matrix walk is turned into cell numbers and into a visiting order, and how walks
 * map to stored codes, rows and image names. The numbering lists each cell's number row by row,
 * whereas the effect order lists cell indexes (row * columns + column) in the order visited. The
 * two need not be inverses of each other, since some walks run their numbers backwards.
 */
#include "Ground/MatrixArrangementType.h"

#include <gtest/gtest.h>

using namespace Plendra;
using T = MatrixArrangementType;
namespace M = MatrixArrangements;

namespace {

// Numbers of a 3 x 4 matrix, row by row, worked out by hand from each walk.
TEST(MatrixArrangement, NumberingOfAThreeByFourMatrix) {
    // In an ALT walk every second line runs back: DOWN_RIGHT_ALT numbers column 0 downwards as 1,
    // 2, 3 and column 1 upwards as 4, 5, 6, so the first row reads 1, 6, 7, 12.
    const std::pair<T, std::vector<int>> cases[] = {
        {T::RIGHT_DOWN, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {T::LEFT_DOWN, {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}},
        {T::RIGHT_UP, {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}},
        {T::LEFT_UP, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {T::RIGHT_DOWN_ALT, {1, 2, 3, 4, 8, 7, 6, 5, 9, 10, 11, 12}},
        {T::LEFT_DOWN_ALT, {4, 3, 2, 1, 5, 6, 7, 8, 12, 11, 10, 9}},
        {T::RIGHT_UP_ALT, {9, 10, 11, 12, 8, 7, 6, 5, 1, 2, 3, 4}},
        {T::LEFT_UP_ALT, {12, 11, 10, 9, 5, 6, 7, 8, 4, 3, 2, 1}},
        {T::DOWN_RIGHT, {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}},
        {T::DOWN_LEFT, {10, 7, 4, 1, 11, 8, 5, 2, 12, 9, 6, 3}},
        {T::DOWN_RIGHT_ALT, {1, 6, 7, 12, 2, 5, 8, 11, 3, 4, 9, 10}},
        {T::DOWN_LEFT_ALT, {12, 7, 6, 1, 11, 8, 5, 2, 10, 9, 4, 3}},
        {T::UP_RIGHT_ALT, {3, 4, 9, 10, 2, 5, 8, 11, 1, 6, 7, 12}},
        {T::UP_LEFT_ALT, {10, 9, 4, 3, 11, 8, 5, 2, 12, 7, 6, 1}},
    };
    for (const auto& [type, numbers] : cases)
        EXPECT_EQ(M::numbering(type, 3, 4), numbers) << M::imageName(type);
}

TEST(MatrixArrangement, EffectOrderOfReversedWalks) {
    // LEFT_UP numbers like RIGHT_DOWN but visits 12 first: the last row from column 0.
    auto leftUp = M::effectOrder(T::LEFT_UP, 3, 4);
    EXPECT_EQ(leftUp, (std::vector<size_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(M::effectOrder(T::RIGHT_UP, 3, 4).front(), 8u);  // last row, column 0
    EXPECT_EQ(M::effectOrder(T::UP_RIGHT, 3, 4).front(), 8u);
    EXPECT_EQ(M::effectOrder(T::UP_LEFT, 3, 4).front(), 11u);
    // After cells 0 to 3 the second row starts at its right end: 1 * 4 + 3 = 7.
    EXPECT_EQ(M::effectOrder(T::RIGHT_DOWN_ALT, 3, 4)[4], 7u);
    // One row: right-down and down-right agree.
    EXPECT_EQ(M::numbering(T::RIGHT_DOWN, 1, 5), M::numbering(T::DOWN_RIGHT, 1, 5));
}

TEST(MatrixArrangement, CodesImagesAndBadGrids) {
    EXPECT_EQ(M::storedCode(T::UP_LEFT_ALT), 16);
    // Rows count from 0 but codes and image names from 1, so row 15 is matrix16.
    EXPECT_EQ(M::imageName(*M::fromRow(15)), "matrix16");
    EXPECT_EQ(M::fromStoredCode(1), T::RIGHT_DOWN);
    for (int64_t bad : {0, 17, -1, 32767}) EXPECT_FALSE(M::fromStoredCode(bad)) << bad;
    // A grid with no cells, or one too large such as 32767 x 32767, gives an empty list.
    EXPECT_TRUE(M::numbering(T::RIGHT_DOWN, 0, 4).empty());
    EXPECT_TRUE(M::numbering(T::RIGHT_DOWN, -3, 4).empty());
    EXPECT_TRUE(M::numbering(T::RIGHT_DOWN, 32767, 32767).empty());
    EXPECT_EQ(M::numbering(T::RIGHT_DOWN, 32, 32).size(), 1024u);
}

}  // namespace
