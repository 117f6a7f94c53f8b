// The windows' layout tables: what both views rely on when they build their controls from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "window/main_window_layout.h"
#include "window/settings_dialog_layout.h"

namespace tb::test {
namespace {

using window::ControlKind;
using window::ControlLayout;
using window::LayoutRect;
using window::WindowLayout;

bool TakesFocus(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::CheckBox ||
         kind == ControlKind::Edit || kind == ControlKind::ComboBox ||
         kind == ControlKind::FileList || kind == ControlKind::SpinBox;
}

bool Overlap(const LayoutRect& one, const LayoutRect& other) {
  return one.left < other.Right() && other.left < one.Right() && one.top < other.Bottom() &&
         other.top < one.Bottom();
}

bool Contains(const LayoutRect& outer, const LayoutRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// The views index their controls by id, make a parent before its children, and give Tab the
// controls that take the focus; on Windows, Tab follows the order the controls were made in.
template <class Id>
void ExpectBuildableWithOneKeyboardOrder(const WindowLayout<Id>& layout) {
  std::set<int> ids;
  std::vector<int> tabOrders;
  for (std::size_t at = 0; at < layout.controls.size(); ++at) {
    const ControlLayout<Id>& control = layout.controls[at];
    SCOPED_TRACE(control.name);
    const int id = static_cast<int>(control.id);
    EXPECT_TRUE(ids.insert(id).second);
    EXPECT_GE(id, 0);
    EXPECT_LT(id, static_cast<int>(layout.controls.size()));
    if (control.parent) {
      EXPECT_EQ(layout.Control(*control.parent).kind, ControlKind::Panel);
      EXPECT_TRUE(std::any_of(layout.controls.begin(), layout.controls.begin() + at,
                              [&](const auto& earlier) { return earlier.id == *control.parent; }));
    }
    EXPECT_EQ(control.tabOrder != window::kNoTabStop, TakesFocus(control.kind));
    if (control.tabOrder != window::kNoTabStop) tabOrders.push_back(control.tabOrder);
  }
  std::vector<int> expected(tabOrders.size());
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(tabOrders, expected) << "each control once, in the order they are made";
}

// A hint shows only where the control sees the pointer: a plain label or picture never shows
// one, and a link says where it leads.
template <class Id>
void ExpectHintsWhereThePointerIsSeen(const WindowLayout<Id>& layout) {
  for (const ControlLayout<Id>& control : layout.controls) {
    SCOPED_TRACE(control.name);
    const bool link =
        control.kind == ControlKind::LinkLabel || control.kind == ControlKind::LinkPicture;
    if (link) {
      EXPECT_STRNE(control.tooltip, "");
    }
    if (control.kind == ControlKind::Label || control.kind == ControlKind::Picture ||
        control.kind == ControlKind::EtchedLine || control.kind == ControlKind::Panel) {
      EXPECT_STREQ(control.tooltip, "");
    }
    if (control.kind == ControlKind::Button || control.kind == ControlKind::CheckBox ||
        control.kind == ControlKind::Label || control.kind == ControlKind::LinkLabel) {
      EXPECT_STRNE(control.text, "");
    }
  }
}

// Controls with one parent never cover one another, except what lies on a picture (the banner);
// each starts inside its parent and ends above the parent's bottom.
template <class Id>
void ExpectNoControlCoversAnother(const WindowLayout<Id>& layout) {
  for (const ControlLayout<Id>& control : layout.controls) {
    SCOPED_TRACE(control.name);
    const LayoutRect parent = control.parent
                                  ? layout.Control(*control.parent).rect
                                  : LayoutRect{0, 0, layout.clientWidth, layout.clientHeight};
    EXPECT_GE(control.rect.left, 0);
    EXPECT_GE(control.rect.top, 0);
    EXPECT_LT(control.rect.left, parent.width);
    EXPECT_LE(control.rect.Bottom(), parent.height);
    for (const ControlLayout<Id>& other : layout.controls) {
      if (&other == &control || other.parent != control.parent) continue;
      const bool onPicture =
          (other.kind == ControlKind::Picture && Contains(other.rect, control.rect)) ||
          (control.kind == ControlKind::Picture && Contains(control.rect, other.rect));
      if (!onPicture) {
        EXPECT_FALSE(Overlap(control.rect, other.rect)) << "and " << other.name;
      }
    }
  }
}

TEST(ControlLayoutTest, TheMainWindowsTable) {
  const auto& layout = window::MainWindowLayout();
  EXPECT_EQ(layout.controls.size(), 23u);
  ExpectBuildableWithOneKeyboardOrder(layout);
  ExpectHintsWhereThePointerIsSeen(layout);
  ExpectNoControlCoversAnother(layout);
}

TEST(ControlLayoutTest, TheSettingsDialogsTable) {
  const auto& layout = window::SettingsDialogLayout();
  EXPECT_EQ(layout.controls.size(), 9u);
  ExpectBuildableWithOneKeyboardOrder(layout);
  ExpectHintsWhereThePointerIsSeen(layout);
  ExpectNoControlCoversAnother(layout);
}

TEST(ControlLayoutTest, TheFileListsColumnsFillTheListInsideItsBorder) {
  // A sunken border of two pixels on each side; wider columns would need a horizontal scroll bar.
  const int columns =
      std::accumulate(window::kFileListColumns.begin(), window::kFileListColumns.end(), 0,
                      [](int sum, const window::ListColumn& column) { return sum + column.width; });
  EXPECT_EQ(columns + 4,
            window::MainWindowLayout().Control(window::MainWindowControl::Lv).rect.width);
}

}  // namespace
}  // namespace tb::test
