// Every control type's record written by its own save and read back field
// for field, and a list record whose renderer name has no end refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell/controls/ControlOptions.h"
#include "shell/controls/buttons/KVBitmapControl.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "tests/shell/ControlTestSupport.h"
#include "tests/support/TempFolder.h"
#include "toolbox/base/TBError.h"
#include "toolbox/iface/TBInterfaceWriter.h"

namespace {

using namespace controltest;

struct Option {
  const char* key;
  const char* value;
};

struct TypeCase {
  uint16_t type;
  std::vector<Option> options;
};

const TypeCase kTypes[] = {
    {kKVStringListType,
     {{"hover", "-1"},
      {"select", "3003"},
      {"normal", "0x7FFF"},
      {"chosen", "0x03E0"},
      {"over", "0x001F"},
      {"marked", "0x7C00"},
      {"background", "0x0421"},
      {"growth", "7"},
      {"growable", "0"},
      {"renderer", "1"},
      {"font", "fonts/list.tbf"}}},
    {kKVToggleType, {{"over", "1"}, {"on", "2"}, {"off", "3"}}},
    {kKVRadioToggleType, {{"over", "4"}, {"on", "5"}, {"off", "6"}}},
    {kKVRepeatType,
     {{"interval", "80"},
      {"delay", "250"},
      {"over", "7"},
      {"press", "8"},
      {"release", "9"},
      {"repeat", "10"}}},
    {kKVThumbType, {{"travel", "90"}, {"sound", "11"}}},
    {kKVBitmapType, {}},
    {kKVSliderType, {{"travel", "70"}, {"sound", "12"}}},
    {kKVRolloverType, {{"over", "13"}, {"press", "14"}, {"release", "15"}}},
};

// The fields of each kind as text, to compare one control with another.
std::string fieldsOf(TBIButton* b) {
  std::string s = std::to_string(b->type) + " " + std::to_string(b->id) + " " +
                  std::to_string(b->x) + "," + std::to_string(b->y) + " " +
                  std::to_string(b->width) + "x" + std::to_string(b->height) + " seq " +
                  std::to_string(b->sequenceId) + " tab " + std::to_string(b->tabGroup);
  auto add = [&s](std::initializer_list<int64_t> values) {
    for (int64_t v : values) s += " " + std::to_string(v);
  };
  if (auto* l = dynamic_cast<KelvaroStringList*>(b)) {
    add({l->hoverSound, l->selectSound, l->normalColour, l->selectedColour, l->hoverColour,
         l->markedColour, l->backgroundColour, l->growthStep, l->growable,
         l->GetTextRendererKind()});
    s += " " + l->rendererName;
  } else if (auto* t = dynamic_cast<KVRolloverToggle*>(b)) {
    add({t->overSound, t->onSound, t->offSound, t->state});
  } else if (auto* r = dynamic_cast<KVRollRepeat*>(b)) {
    add({r->interval, r->firstDelay, r->overSound, r->pressSound, r->releaseSound, r->repeatSound});
  } else if (auto* th = dynamic_cast<KVScrollThumb*>(b)) {
    add({th->travel, th->sound, th->topY});
  } else if (auto* sl = dynamic_cast<KVSlider*>(b)) {
    add({sl->travel, sl->sound, sl->leftX});
  } else if (auto* ro = dynamic_cast<KVRollover*>(b)) {
    add({ro->overSound, ro->pressSound, ro->releaseSound});
  }
  return s;
}

TEST(ControlRecord, EveryControlTypeReadsBackWhatItsSaveWrote) {
  TBHotspot::ResetAll();
  testsupport::TempFolder folder;
  ControlInterface maker;
  std::vector<std::unique_ptr<TBIButton>> made;
  std::vector<TBIButton*> all;
  std::vector<std::string> expected;
  uint32_t id = 10;
  for (const TypeCase& c : kTypes) {
    TBIButton* b = KVMakeControl(&maker, c.type, nullptr);
    ASSERT_NE(b, nullptr) << c.type;
    made.emplace_back(b);
    b->id = id++;
    b->x = int32_t(id);
    b->y = 2 * int32_t(id);
    b->width = 30;
    b->height = 12;
    b->sequenceId = uint16_t(id);
    b->tabGroup = 4;
    for (const Option& o : c.options)
      EXPECT_TRUE(KVSetControlOption(*b, o.key, o.value)) << c.type << " " << o.key;
    if (auto* t = dynamic_cast<KVRolloverToggle*>(b)) t->state = c.type == kKVRadioToggleType;
    // What the constructor makes of a record's position.
    if (auto* th = dynamic_cast<KVScrollThumb*>(b)) th->topY = b->y;
    if (auto* sl = dynamic_cast<KVSlider*>(b)) sl->leftX = b->x;
    all.push_back(b);
    expected.push_back(fieldsOf(b));
  }
  EXPECT_FALSE(KVSetControlOption(*all[1], "travel", "3")) << "a toggle has no travel";
  EXPECT_FALSE(KVSetControlOption(*all[4], "travel", "far"));

  const std::string path = folder.file("controls.tbi");
  ASSERT_TRUE(TBWriteInterface(path.c_str(), "art", all.data(), uint32_t(all.size())));
  ControlInterface loaded;
  ASSERT_EQ(loaded.Load(path.c_str(), 0), 100u) << TBLastError;
  for (size_t i = 0; i < all.size(); ++i) {
    TBIButton* back = TBIButton::Find(all[i]->id);
    ASSERT_NE(back, nullptr) << all[i]->type;
    EXPECT_EQ(fieldsOf(back), expected[i]);
  }
  loaded.Unload();
}

TEST(ControlRecord, AListRendererNameWithoutItsEndRefusesTheFile) {
  TBHotspot::ResetAll();
  testsupport::TempFolder folder;
  ControlInterface maker;
  std::unique_ptr<KelvaroStringList> list(
      static_cast<KelvaroStringList*>(KVMakeControl(&maker, kKVStringListType, nullptr)));
  list->id = 3;
  KVSetControlOption(*list, "font", std::string(kKVRendererNameMax, 'f'));
  TBIButton* one[] = {list.get()};
  const std::string path = folder.file("long.tbi");
  ASSERT_TRUE(TBWriteInterface(path.c_str(), "art", one, 1));
  ControlInterface loaded;
  EXPECT_EQ(loaded.Load(path.c_str(), 0), 0u);
  EXPECT_EQ(TBLastError, kTBErrorBadFormat);
  EXPECT_EQ(TBHotspot::Head(), nullptr) << "nothing left registered";
}

TEST(ControlRecord, TbifaceWritesTheControlsFieldsFromATextSource) {
  TBHotspot::ResetAll();
  testsupport::TempFolder folder;
  folder.write("controls.txt",
               "animation art.anm\n"
               "button list 3 5 6 50 40 normal=0x7FFF background=0x0010 renderer=1 "
               "font=fonts/list.tbf growable=0\n"
               "button repeat 4 60 6 16 16 seq=2 delay=250 repeat=3004\n"
               "button slider 5 10 50 8 8 travel=60\n");
  const std::string command = std::string(TBIFACE_PROGRAM) + " " + folder.file("controls.txt") +
                              " " + folder.file("controls.tbi") + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ControlInterface loaded;
  ASSERT_EQ(loaded.Load(folder.file("controls.tbi").c_str(), 0), 100u) << TBLastError;
  auto* list = dynamic_cast<KelvaroStringList*>(TBIButton::Find(3));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->normalColour, 0x7FFFu);
  EXPECT_EQ(list->backgroundColour, 0x0010u);
  EXPECT_EQ(list->GetTextRendererKind(), kKVRendererFont);
  EXPECT_EQ(list->rendererName, "fonts/list.tbf");
  EXPECT_FALSE(list->growable);
  auto* repeat = dynamic_cast<KVRollRepeat*>(TBIButton::Find(4));
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->firstDelay, 250u);
  EXPECT_EQ(repeat->repeatSound, 3004);
  EXPECT_EQ(repeat->interval, 100u) << "the default";
  auto* slider = dynamic_cast<KVSlider*>(TBIButton::Find(5));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->travel, 60);
  loaded.Unload();
}

}  // namespace
