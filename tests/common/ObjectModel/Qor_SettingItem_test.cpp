#include "ObjectModel/Qor_SettingItem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using V = Qor_Variant;

// A device whose settings are a map; writes to read-only ids are ignored.
class FakeDevice : public Qor_SettingItemChanger {
public:
    std::map<uint32_t, V> values;
    std::vector<uint32_t> readOnly;
    int writes = 0;

    void getSettingValue(uint32_t id, V& value) override {
        const auto found = values.find(id);
        if (found != values.end()) value = found->second;
    }
    bool setSettingValue(uint32_t id, const V& value) override {
        ++writes;
        for (uint32_t locked : readOnly) {
            if (locked == id) {
                Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, "read-only setting");
                return false;
            }
        }
        values[id] = value;
        return true;
    }
};

// Records every call as one line of text.
class Recorder : public Qor_SettingItem::Listener {
public:
    std::vector<std::string> calls;
    Qor_SettingItem* removeSelfFrom = nullptr;

    void onValueChange(const Qor_SettingItem* item, const V& value) override {
        calls.push_back("value " + item->getName() + " " + value.toString());
        if (removeSelfFrom) removeSelfFrom->removeListener(this);
    }
    void onRangeChange(const Qor_SettingItem*, const V& minimum, const V& maximum) override {
        calls.push_back("range " + minimum.toString() + " " + maximum.toString());
    }
    void onEnabledChange(const Qor_SettingItem*, bool enabled) override {
        calls.push_back(enabled ? "enabled" : "disabled");
    }
    void onAllowedValuesChange(const Qor_SettingItem*, const std::list<V>& values) override {
        std::string text = "allowed";
        for (const V& value : values) text.append(" ").append(value.toString());
        calls.push_back(text);
    }
    void onAboutToBeRemoved(Qor_SettingItem* item) override {
        calls.push_back("removed " + item->getName());
    }
};

class SettingItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.values[7] = V("Studio");
        item.addListener(&listener);
    }
    FakeDevice device;
    Qor_SettingItem item{7, &device, "About", "Name", "", V::VT_Qor_String};
    Recorder listener;
};

}  // namespace

TEST(Qor_SettingItem, ConstructionForms) {
    FakeDevice device;
    const Qor_SettingItem plain(1, &device, "Network", "IP", "", V::VT_Qor_HostAddress);
    EXPECT_EQ(plain.getClassName(), "Qor_SettingItem");
    EXPECT_EQ(plain.getID(), 1u);
    EXPECT_EQ(plain.getCategoryName(), "Network");
    EXPECT_EQ(plain.getName(), "IP");
    EXPECT_EQ(plain.getUnit(), "");
    EXPECT_EQ(plain.getHint(), "");
    EXPECT_EQ(plain.getPropertyType(), V::VT_Qor_HostAddress);
    EXPECT_TRUE(plain.isEnabled());
    EXPECT_FALSE(plain.isInRange());
    EXPECT_FALSE(plain.isAllowedValue());
    EXPECT_FALSE(plain.getMinValue().isValid());
    EXPECT_TRUE(plain.getAllowedValues().empty());

    const Qor_SettingItem ranged(2, &device, "Clock", "Offset", "min", V::VT_INTEGER, V(-720),
                                 V(720));
    EXPECT_TRUE(ranged.isInRange());
    EXPECT_FALSE(ranged.isAllowedValue());
    EXPECT_EQ(ranged.getMinValue().toInt(), -720);
    EXPECT_EQ(ranged.getMaxValue().toInt(), 720);
    EXPECT_EQ(ranged.getUnit(), "min");

    Qor_SettingItem listed(3, &device, "Log", "Level", "", V::VT_UINT8, std::list<V>{V(1u), V(2u)});
    EXPECT_TRUE(listed.isAllowedValue());
    EXPECT_FALSE(listed.isInRange());
    std::list<V> copy = listed.getAllowedValues();  // the modifiable item hands out a copy
    copy.clear();
    EXPECT_EQ(listed.getAllowedValues().size(), 2u);
    listed.setHint("1 to 2");
    EXPECT_EQ(listed.getHint(), "1 to 2");
}

TEST_F(SettingItemTest, ValueReadsAndWritesGoToTheDevice) {
    EXPECT_EQ(item.getValue().toString(), "Studio");

    item.setValue(V("Studio"), true);  // equal: no write, no notice
    EXPECT_EQ(device.writes, 0);
    EXPECT_TRUE(listener.calls.empty());

    item.setValue(V("Studio"), false);  // forced: written and told all the same
    EXPECT_EQ(device.writes, 1);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"value Name Studio"});

    item.setValue(V("Stage"), true);
    EXPECT_EQ(device.writes, 2);
    EXPECT_EQ(device.values[7].toString(), "Stage");
    EXPECT_EQ(listener.calls.back(), "value Name Stage");

    // A type mismatch is not equal either: the device decides.
    item.setValue(V(5), true);
    EXPECT_EQ(device.writes, 3);
}

TEST_F(SettingItemTest, RefusedValueIsNotAnnounced) {
    device.readOnly.push_back(7);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(item.setValue(V("Ignored")));
    EXPECT_EQ(device.writes, 1);
    EXPECT_EQ(device.values[7].toString(), "Studio");
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);  // the device's reason

    // An accepted write is told with the value asked for.
    device.readOnly.clear();
    EXPECT_TRUE(item.setValue(V("Accepted")));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"value Name Accepted"});
    // Nothing to write is no failure.
    EXPECT_TRUE(item.setValue(V("Accepted"), true));
    EXPECT_EQ(device.writes, 2);
}

TEST_F(SettingItemTest, UnknownIdReadsUnset) {
    Qor_SettingItem unknown(99, &device, "About", "Serial", "", V::VT_UINT32);
    const V value = unknown.getValue();
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(value.getInternalType(), V::VT_NOTSET);
}

TEST_F(SettingItemTest, EnabledChangesOnlyWhenDifferent) {
    item.setEnabled(true);
    EXPECT_TRUE(listener.calls.empty());
    item.setEnabled(false);
    item.setEnabled(false);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(listener.calls, std::vector<std::string>{"disabled"});
    // Disabled items still read and write.
    item.setValue(V("Stage"));
    EXPECT_EQ(device.values[7].toString(), "Stage");
}

TEST_F(SettingItemTest, AllowedValuesCompareInOrder) {
    Qor_SettingItem listed(8, &device, "Log", "Level", "", V::VT_INTEGER, std::list<V>{V(1), V(2)});
    listed.addListener(&listener);
    listed.setAllowedValues({V(1), V(2)});
    EXPECT_TRUE(listener.calls.empty());
    listed.setAllowedValues({V(2), V(1)});
    EXPECT_EQ(listener.calls, std::vector<std::string>{"allowed 2 1"});
    EXPECT_EQ(listed.getAllowedValues().front().toInt(), 2);
    listed.setAllowedValues({V(2), V(1u)});  // same numbers, other type
    EXPECT_EQ(listener.calls.size(), 2u);
    EXPECT_TRUE(listed.isAllowedValue());

    item.setAllowedValues({V("a")});  // an item built without a list keeps its flag
    EXPECT_FALSE(item.isAllowedValue());
    EXPECT_EQ(item.getAllowedValues().size(), 1u);
}

TEST_F(SettingItemTest, RangeChangesTellBothBounds) {
    item.setMinValue(V(1));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"range 1 "});
    EXPECT_FALSE(item.isInRange());
    item.setMinValue(V(1));
    item.setMaxValue(V(9));
    item.setMaxValue(V(9));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"range 1 ", "range 1 9"}));
    EXPECT_EQ(item.getMaxValue().toInt(), 9);
}

TEST_F(SettingItemTest, AboutToBeRemovedPassesTheItem) {
    item.aboutToBeRemoved();
    EXPECT_EQ(listener.calls, std::vector<std::string>{"removed Name"});
}

TEST_F(SettingItemTest, WithoutListenersChangesStillApply) {
    item.removeListener(&listener);
    item.setValue(V("Stage"));
    item.setEnabled(false);
    item.setMinValue(V(0));
    EXPECT_EQ(device.values[7].toString(), "Stage");
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.getMinValue().toInt(), 0);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(SettingItemTest, ListenerRemovingItselfDuringTheNotice) {
    Recorder second;
    item.addListener(&second);
    listener.removeSelfFrom = &item;
    item.setValue(V("One"));
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);  // the ones behind it are still told
    item.setValue(V("Two"));
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 2u);
}

TEST(Qor_SettingItem, WithoutDeviceNothingIsWrittenOrTold) {
    Recorder listener;
    Qor_SettingItem orphan(1, nullptr, "About", "Name", "", V::VT_Qor_String);
    orphan.addListener(&listener);
    EXPECT_FALSE(orphan.getValue().isValid());
    EXPECT_FALSE(orphan.setValue(V("x")));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_TRUE(listener.calls.empty());
}
