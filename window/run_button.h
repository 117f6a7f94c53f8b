#pragma once

namespace tb {

// The main window's buttons that a batch enables and disables.
enum class RunButton { AddFiles, Convert, Remove, ClearAll, Stop };

}  // namespace tb
