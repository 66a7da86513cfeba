#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../OwnProcess.h"
#include "CanvasJob.h"

using namespace Plendra;
using namespace CanvasJobTest;

namespace {

// The stored centres and sizes of the fixtures, in the order they were made.
struct Stored {
    double x, y;
};
std::vector<Stored> storedCentres(Job& job) {
    std::istringstream rows(
        job.sql("SELECT xPosition || ' ' || yPosition FROM TessaroFixture ORDER BY id"));
    std::vector<Stored> out;
    double x, y;
    while (rows >> x >> y) out.push_back({x, y});
    return out;
}

std::string listed(const std::vector<Stored>& all) {
    std::string text;
    for (const auto& s : all)
        text.append("(")
            .append(std::to_string(int(s.x)))
            .append(", ")
            .append(std::to_string(int(s.y)))
            .append(") ");
    return text;
}

void addMatrix(Job& job) { job.add("addMatrixButton", {{0, "RGB"}, {1, "7"}, {2, "4"}}); }

// Twelve matrices added one at a time stand in one column under each other, each in the
// canvas's middle where it came: no add lands further to one side than the last.
OWN_PROCESS_TEST(MatrixAdds, SingleAddsStandInOneColumn) {
    Job job(kSizes[0]);
    for (int i = 0; i < 12; ++i) addMatrix(job);
    const auto all = storedCentres(job);
    ASSERT_EQ(all.size(), 12u);
    SCOPED_TRACE("stored centres " + listed(all));
    const auto [left, right] = std::minmax_element(
        all.begin(), all.end(), [](const Stored& a, const Stored& b) { return a.x < b.x; });
    // A matrix 7 cells wide at the base zoom is 7 × 800 / 14 = 400 points wide; each add
    // drifts by at most half the gap at its zoom.
    EXPECT_LT(right->x - left->x, 200) << "the adds spread sideways";
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GT(all[i].y, all[i - 1].y) << "matrix " << i + 1 << " is not under the last";
    expectAllReachable(job);
}

// One row of a block, in the order made: one height, one step apart.
void expectOneRow(const std::vector<Stored>& all) {
    SCOPED_TRACE("stored centres " + listed(all));
    ASSERT_GE(all.size(), 2u);
    const double step = all[1].x - all[0].x;
    EXPECT_GT(step, 0);
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_NEAR(all[i].y, all[0].y, 0.5) << i;
        EXPECT_NEAR(all[i].x - all[i - 1].x, step, 0.5) << i;
    }
}

// One add of twelve puts them in one row across the canvas's middle, one step apart in the
// order they were made: twelve colour fixtures through the add screen, then twelve matrices
// in one block (the add screen adds one matrix at a time; a block of them comes as one),
// small enough to find room in the two universes after the first row.
OWN_PROCESS_TEST(MatrixAdds, OneAddOfTwelveIsOneRow) {
    Job job(kSizes[0]);
    job.add("addColourButton", {{0, "12"}, {1, "RGB"}});
    expectOneRow(storedCentres(job));
    job.canvas->commands->prepareAddFixture(job.canvas->canvas->height());
    for (int i = 0; i < 12; ++i)
        job.store().createFixture({CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE},
                                  AddFixtureType::MATRIX, 2, 4, true, 3, 11, i, true);
    job.click(job.canvas->resetZoomButton);
    const auto all = storedCentres(job);
    ASSERT_EQ(all.size(), 24u);
    const std::vector<Stored> matrices(all.begin() + 12, all.end());
    expectOneRow(matrices);
    EXPECT_GT(matrices.front().y, all.front().y) << "the matrices are not under the first row";
    expectAllReachable(job);
}

}  // namespace
