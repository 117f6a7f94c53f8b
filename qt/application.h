#pragma once
// The application object's settings that every window relies on.

#include <QString>

namespace tb::qt {

// Sets the application's title, icon and desktop entry name. Call once, right after the
// application object has been made.
void InitialiseApplication();
// The caption of the program's message boxes.
QString ApplicationTitle();

}  // namespace tb::qt
