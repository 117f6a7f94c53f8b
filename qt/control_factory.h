#pragma once
// Builds a window's controls from its layout table (window/control_layout.h): one Qt widget per
// row, made by kind, at its 96-DPI rectangle, which Qt takes as it is.

#include <QWidget>
#include <vector>

#include "window/control_layout.h"

namespace tb::qt {

// The window's caption, fixed client size, font and background.
template <class Id>
void ApplyWindowLayout(QWidget& window, const window::WindowLayout<Id>& layout);

// Every control of the table, made in the table's order on the window or on its parent control;
// the result is indexed by the controls' ids.
template <class Id>
std::vector<QWidget*> MakeControls(QWidget& window, const window::WindowLayout<Id>& layout);

// Tab moves through the controls in the table's keyboard order.
template <class Id>
void SetTabOrder(const window::WindowLayout<Id>& layout, const std::vector<QWidget*>& controls);

}  // namespace tb::qt
