#pragma once
// What happens to an error that escapes a handler of a window: the handler ends, an error box
// captioned with the application's title shows the error's message, and the program goes on.

#include <exception>
#include <string>

namespace tb::window {

// The caption of the program's message boxes and the name of its taskbar entry.
inline constexpr const char* kApplicationTitle = "Tesselbrook";

// A window that can show an error box.
class ErrorBoxView {
 public:
  virtual ~ErrorBoxView() = default;
  // An error box with the error icon over the window.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};

// Shows the error in an error box: its message with "." appended unless it ends in a character
// whose code is 46 or lower.
void ShowHandlerError(ErrorBoxView& view, const std::exception_ptr& error);

// Runs a handler; an error that escapes it ends it and is shown.
template <class Handler>
void RunHandler(ErrorBoxView& view, Handler&& handler) {
  try {
    handler();
  } catch (...) {
    ShowHandlerError(view, std::current_exception());
  }
}

}  // namespace tb::window
