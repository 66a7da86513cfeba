/*
 * Tests how Qor_IoPortInterface turns single output values into byte blocks and how it ties
 * polling to its listeners. OutputPanel describes its outputs by style and records the blocks the
 * base passes to sendOutputValue, so a test can compare bytes and also see that a refused value
 * sent nothing. PollingPanel replaces the two polling hooks with counters, which are read while
 * listeners are added and removed.
 */
#include "Interfaces/Qor_IoPortInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Outputs of the styles given; every sent block is kept.
class OutputPanel : public Qor_IoPortInterface {
public:
    // Names follow the position, so a panel of two outputs has "Out 0" and "Out 1".
    explicit OutputPanel(std::vector<OutputStyle> styles) {
        for (size_t i = 0; i < styles.size(); ++i)
            _outputs.push_back({"Out " + std::to_string(i), styles[i]});
    }
    // The comma expression stores 0 in value and then returns true.
    bool readPort(unsigned int& value) override { return value = 0, true; }
    unsigned int getMaxPortCount() const override { return 0; }
    unsigned int getButtonCount() const override { return 0; }
    std::string getButtonName(unsigned int) const override { return {}; }
    bool readButtonState(unsigned int, bool&) override { return false; }
    unsigned int getSliderCount() const override { return 0; }
    std::string getSliderName(unsigned int) const override { return {}; }
    unsigned int getSliderMax(unsigned int) const override { return 0; }
    bool readSliderState(unsigned int, bool&, unsigned int&) override { return false; }
    unsigned int getEncoderCount() const override { return 0; }
    std::string getEncoderName(unsigned int) override { return {}; }
    bool updateAllIoPort(const std::vector<uint8_t>&) override { return false; }
    // Keeps a copy and reports success, so the size of sent is the number of blocks the base has
    // sent.
    bool sendOutputValue(const std::vector<uint8_t>& block) override {
        sent.push_back(block);
        return true;
    }
    bool usePortPolling() override { return false; }
    std::vector<OutputDescription> getOutputDescriptionVector() const override { return _outputs; }
    bool getEncoderEvent(unsigned int, bool&, bool&, bool&) override { return false; }

    std::vector<std::vector<uint8_t>> sent;

private:
    std::vector<OutputDescription> _outputs;
};

}  // namespace

TEST(IoPortInterface, OutputBlocksByStyle) {
    using S = Qor_IoPortInterface::OutputStyle;
    // Sets are applied in order and lastBlock is the final block, which holds the state of the
    // whole panel. Relays: output 1 gives bit 0x02, output 0 then adds 0x01, together 0x03. Ninth
    // led: index 8 is bit 0 of the second byte, hence 0x00, 0x01. Colours: three bytes per output
    // in the order red, green, blue, so index 1 starts at byte 3.
    struct Case {
        const char* name;
        std::vector<S> styles;
        std::vector<std::pair<size_t, Qor_Variant>> sets;
        std::vector<uint8_t> lastBlock;
    } const cases[] = {
        {"relays", {3, 3}, {{1, true}, {0, true}}, {0x03}},
        {"ninth led alone", std::vector<S>(9, 1), {{8, true}}, {0x00, 0x01}},
        {"colours", {2, 2}, {{1, Qor_RgbColor8(255, 0, 16)}}, {0, 0, 0, 255, 0, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel per case, because the outputs keep their values from one set to the next.
        OutputPanel panel(c.styles);
        for (const auto& [index, value] : c.sets) ASSERT_TRUE(panel.setOutputValue(value, index));
        // One block goes out per value set. The assertion also guarantees that back() below has an
        // element.
        ASSERT_EQ(c.sets.size(), panel.sent.size());
        EXPECT_EQ(c.lastBlock, panel.sent.back());
    }
}

TEST(IoPortInterface, OutputErrorsSendNothing) {
    OutputPanel panel({1, 1});
    // With two outputs, index 2 is the first one out of bounds. Reading it gives an invalid
    // variant.
    EXPECT_FALSE(panel.setOutputValue(true, 2));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_FALSE(panel.getOutputValue(2).isValid());
    // The index is valid but a text does not suit this output style, which counts as not supported
    // and not as out of bounds.
    EXPECT_FALSE(panel.setOutputValue(Qor_Variant("text"), 0));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(panel.sent.empty());
    EXPECT_EQ("", panel.getOutputName(5));
    EXPECT_EQ("Out 1", panel.getOutputName(1));

    OutputPanel unknown({1, 7});
    unknown.initializeOutputVector();
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
}

namespace {

// A polling panel counting its polling jobs.
class PollingPanel : public OutputPanel {
public:
    // No outputs are needed, since this panel serves the listener test alone.
    PollingPanel() : OutputPanel({}) {}
    bool usePortPolling() override { return true; }
    void addPollingJob() override { ++added; }
    void removePollingJob() override { ++removed; }
    int added = 0, removed = 0;
};

// The callbacks are empty because the test depends on registration, not on events.
class Listener : public Qor_IoPortInterface::ChangeInputListener {
public:
    void onPortValueChange(unsigned int) override {}
    void onButtonsChange(std::vector<bool>) override {}
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override {}
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
};

}  // namespace

TEST(IoPortInterface, PollingStopsOnlyWithTheLastListener) {
    PollingPanel panel;
    Listener first, second;
    panel.addChangeInputListener(&first);
    panel.addChangeInputListener(&second);
    panel.addChangeInputListener(nullptr);
    // The hook ran once for each of the two listeners, and the null pointer added nothing. An
    // addPollingJob override must therefore cope with being called again while its job already
    // exists.
    EXPECT_EQ(panel.added, 2);
    panel.removeChangeInputListener(&first);
    // One listener is still registered, so polling has to go on. Removing the second one calls
    // removePollingJob a single time, against two calls of addPollingJob.
    EXPECT_EQ(panel.removed, 0);
    panel.removeChangeInputListener(&second);
    EXPECT_EQ(panel.removed, 1);
}
