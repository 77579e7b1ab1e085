/*
 * Checks that sliders, dropdowns and colour pickers notify listeners only when the stored value
 * really changes. Each test adds one widget to a bare object, without a canvas, records what
 * onValueChanged delivers and compares that record with a series of calls. Requested values are
 * first brought into the permitted range, and the result is compared with the current value, so a
 * different request can still be no change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

struct ValueWidgetTest : ::testing::Test {
    cardrive::testing::ViewWorld world;
    // Built from world by its initializer, so world has to stay declared above it.
    GameObject* object = world.CreateGameObject("Widget");
};

TEST_F(ValueWidgetTest, SliderReportsEachRealChangeOnce) {
    auto* slider = object->AddComponent<Slider>();
    std::vector<float> reports;
    slider->onValueChanged.Subscribe([&](float v) { reports.push_back(v); });

    slider->SetValue(0.5f);
    slider->SetValue(0.5f);  // same value: no report
    slider->SetValue(2.0f);  // clamped to the maximum
    slider->SetValue(7.0f);  // clamped again to the same maximum: no report
    // This changes the value silently, from 1 to 0.25, so the SetValue that follows finds nothing
    // to change and the record keeps just two entries.
    slider->SetValueWithoutNotify(0.25f);
    slider->SetValue(0.25f);  // already there
    EXPECT_EQ(reports, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST_F(ValueWidgetTest, SliderRangeAndWholeNumbersConstrainTheValue) {
    auto* slider = object->AddComponent<Slider>();
    int reports = 0;
    slider->onValueChanged.Subscribe([&](float) { ++reports; });
    slider->SetRange(0.0f, 10.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetValue(3.2f);  // rounds to the same whole number
    // The one report is for the move to 3 (3.4 rounded); setting the range and whole numbers
    // beforehand added none.
    EXPECT_EQ(reports, 1);
    slider->SetRange(5.0f, 10.0f);  // the range moved the value: that is a change
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(reports, 2);
}

TEST_F(ValueWidgetTest, DropdownIgnoresAnIndexGivenBeforeItsOptions) {
    auto* dropdown = object->AddComponent<Dropdown>();
    std::vector<int> reports;
    dropdown->onValueChanged.Subscribe([&](int v) { reports.push_back(v); });

    // With no options there is no valid index, so the request is dropped rather than remembered
    // for later.
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(reports.empty());

    dropdown->AddOptions({"Low", "Medium", "High"});
    EXPECT_EQ(dropdown->value(), 0) << "adding options does not apply the ignored index";
    dropdown->SetValue(1);
    dropdown->SetValue(1);
    // Two equal calls give one report, which also shows that the ignored early index and adding
    // the options gave none.
    EXPECT_EQ(reports, (std::vector<int>{1}));
    EXPECT_EQ(dropdown->SelectedText(), "Medium");
}

TEST_F(ValueWidgetTest, DropdownAppendsOptionsAndClampsIndices) {
    auto* dropdown = object->AddComponent<Dropdown>();
    dropdown->AddOptions({"Authored"});
    dropdown->AddOptions({"Low", "High"});
    EXPECT_EQ(dropdown->options(), (std::vector<std::string>{"Authored", "Low", "High"}));
    std::vector<int> reports;
    dropdown->onValueChanged.Subscribe([&](int v) { reports.push_back(v); });
    // With three options the valid indices are 0 to 2, so 9 becomes 2 and the -3 below becomes 0.
    dropdown->SetValue(9);   // out of range: the last option
    dropdown->SetValue(-3);  // below: the first
    EXPECT_EQ(reports, (std::vector<int>{2, 0}));
}

TEST_F(ValueWidgetTest, ColorPickerReportsOnlyADifferentColour) {
    auto* picker = object->AddComponent<ColorPicker>();
    std::vector<Color> reports;
    picker->onValueChanged.Subscribe([&](Color c) { reports.push_back(c); });

    picker->SetColor(Color::White());  // the colour it shows already
    picker->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    picker->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    picker->SetColor({1.0f, 0.0f, 0.0f, 0.5f});   // only alpha differs: still a change
    picker->SetColor({2.0f, -1.0f, 0.0f, 0.5f});  // clamps to the colour shown
    // Of five calls two report: the first matches the initial white, the third repeats the second,
    // and the last clamps to (1, 0, 0, 0.5), which is already shown.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(reports[1], (Color{1.0f, 0.0f, 0.0f, 0.5f}));
}

}  // namespace
}  // namespace cardrive::platform
