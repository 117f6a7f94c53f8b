#pragma once
// What a window's layout table says of each control, in terms every view understands: the views
// build their controls from these rows and add only what their toolkit needs.

#include <cstdint>
#include <optional>
#include <span>

namespace tb::window {

enum class ControlKind {
  Picture,      // shows one of the program's pictures
  LinkPicture,  // a picture that opens a page when clicked, under a hand pointer
  Label,
  LinkLabel,   // a text that opens a page when clicked, under a hand pointer
  EtchedLine,  // a lowered horizontal line, two pixels high
  Panel,       // a band of colour that holds other controls
  Button,
  CheckBox,
  Edit,
  ComboBox,  // a list to choose one entry from, not typed into
  FileList,  // rows in columns with grid lines
  ProgressBar,
  SpinBox,  // a whole number, typed or stepped with arrows, within a range the view sets
};

enum class WindowPicture { None, Banner, SocialLink, Logo };

// A rectangle in pixels at 96 DPI, relative to the control's parent.
struct LayoutRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The window's own font, or its bold or bold-and-underlined form.
struct ControlFont {
  bool bold = false;
  bool underline = false;
};

inline constexpr int kNoTabStop = -1;

struct ListColumn {
  const char* title;
  int width;  // pixels at 96 DPI
};

// One control. Id is the window's enum of its controls; the rows of a table are in creation
// order, and a control created later lies on top of an earlier one.
template <class Id>
struct ControlLayout {
  Id id;
  // The control's name, as the tests and the object names know it.
  const char* name;
  ControlKind kind;
  LayoutRect rect;
  const char* text = "";
  const char* tooltip = "";
  ControlFont font = {};
  // The place in the keyboard's order, from 0; kNoTabStop where Tab passes it by.
  int tabOrder = kNoTabStop;
  // A label is as wide as its text needs, at least as wide as laid out.
  bool fitsText = false;
  bool enabled = true;
  WindowPicture picture = WindowPicture::None;
  std::optional<Colour> textColour = std::nullopt;
  std::optional<Colour> background = std::nullopt;
  // A control that lies inside another (a button on a panel): rect is relative to that one.
  std::optional<Id> parent = std::nullopt;
};

// A window or dialog as a whole: its caption, client size at 96 DPI, the font of every control
// (a family and a character height in pixels), its background (the system's face colour where
// none is given) and its controls.
template <class Id>
struct WindowLayout {
  const char* caption;
  int clientWidth;
  int clientHeight;
  const char* fontFamily;
  int fontPixelHeight;
  std::optional<Colour> background;
  std::span<const ControlLayout<Id>> controls;

  const ControlLayout<Id>& Control(Id id) const {
    for (const ControlLayout<Id>& control : controls) {
      if (control.id == id) return control;
    }
    return controls.front();
  }
};

}  // namespace tb::window
