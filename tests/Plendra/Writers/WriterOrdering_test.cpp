/*
 * Checks the two small rules the project writer relies on: the order by creation date and the
 * recognition of the temperature channel. Dates are compared against a fixed moment first, then
 * against the clock, and finally inside a real sort.
 */
#include "Writers/WriterOrdering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

using namespace Plendra;

struct Dated {
    std::optional<double> date;
    std::string name;
    std::optional<double> dateCreated() const { return date; }
};

TEST(WriterOrdering, CreationOrderCountsAnUndatedObjectAsNow) {
    const double now = 1000;
    // With now at 1000 an undated object ranks between 999 and 1001. Equal dates and two undated
    // objects must give false both ways, because a sort needs a strict order.
    struct Case {
        std::optional<double> a, b;
        bool before;
    } cases[] = {
        {1, 2, true},     {2, 1, false},     {5, 5, false},    {999, {}, true},
        {{}, 999, false}, {1001, {}, false}, {{}, 1001, true}, {{}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareByDateCreated(Dated{c.a, ""}, Dated{c.b, ""}, now), c.before)
            << (c.a ? *c.a : -1) << " before " << (c.b ? *c.b : -1);
    // Without a given moment an undated object is as new as the clock.
    EXPECT_TRUE(compareByDateCreated(Dated{secondsNow() - 60, ""}, Dated{{}, ""}));
    EXPECT_FALSE(compareByDateCreated(Dated{{}, ""}, Dated{secondsNow() - 60, ""}));

    // As a sort's test: oldest first, undated ones last in the order they came.
    std::vector<Dated> areas = {{{}, "new1"}, {30, "c"}, {10, "a"}, {{}, "new2"}, {20, "b"}};
    // Both sides of one comparison share the same moment, so two undated areas tie and the stable
    // sort leaves new1 ahead of new2.
    std::stable_sort(areas.begin(), areas.end(), [&](const Dated& x, const Dated& y) {
        return compareByDateCreated(x, y, secondsNow());
    });
    std::vector<std::string> names;
    for (const Dated& d : areas) names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "new1", "new2"}));
}

TEST(WriterOrdering, OnlyAChannelNamedTemperatureExactlyIsTheTemperatureChannel) {
    pugi::xml_document document;
    document.load_string(
        "<L><C FYXCHANNELNAME=\"Temperature\"/><C FYXCHANNELNAME=\"temperature\"/>"
        "<C FYXCHANNELNAME=\"Temperature \"/><C FYXCHANNELNAME=\"Colour Temperature\"/>"
        "<C FYXNAME=\"Temperature\"/><C/></L>");
    std::vector<bool> found;
    for (pugi::xml_node c : document.child("L").children())
        found.push_back(isTemperatureChannelElement(c));
    // Case, a trailing space, a longer name, another attribute and a missing one each rule a
    // channel out.
    EXPECT_EQ(found, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_FALSE(isTemperatureChannelElement(pugi::xml_node()));
}

}  // namespace
