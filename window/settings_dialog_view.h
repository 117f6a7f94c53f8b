#pragma once
// What the settings dialog's rules ask of the dialog that shows them.

#include "window/handler_errors.h"

namespace tb::window {

// The dialog's two check boxes: CheckBox1 plays a sound, CheckBox2 powers off when a batch ends.
enum class SettingsCheckBox { CheckBox1, CheckBox2 };

class SettingsDialogView : public ErrorBoxView {
 public:
  // Shows the box in that state. The view reports it back through CheckBoxChanged, or not at all:
  // the rules have the state already.
  virtual void ShowChecked(SettingsCheckBox box, bool checked) = 0;
  // Shows the number in the box of files converted at once, within the box's range; reported
  // back through FilesAtOnceChanged, or not at all, as a box's state is.
  virtual void ShowFilesAtOnce(int files) = 0;
  // Ends the modal showing; the dialog is hidden, not destroyed.
  virtual void CloseDialog() = 0;
};

}  // namespace tb::window
