#pragma once
// The application object's settings that every window relies on, and the error box that ends a
// handler which failed.

#include <QString>
#include <exception>

namespace tb::ui {

class Desktop;

// The caption of the program's message boxes and the name of its taskbar entry.
inline constexpr const char* kApplicationTitle = "Tesselbrook";

// Sets the application's title, icon and desktop entry name. Call once, right after the
// application object has been made.
void InitialiseApplication();
QString ApplicationTitle();

// Shows an error that escaped a handler in an error box captioned with the title.
void ReportHandlerError(Desktop& desktop, const std::exception_ptr& error);

// Runs a handler; an error that escapes it ends it and is shown, and the program goes on.
template <class Handler>
void RunHandler(Desktop& desktop, Handler&& handler) {
  try {
    handler();
  } catch (...) {
    ReportHandlerError(desktop, std::current_exception());
  }
}

}  // namespace tb::ui
