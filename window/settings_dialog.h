#pragma once
// The settings dialog's rules: the two end-of-batch options. They are loaded once, when the
// dialog is made, and every change is stored at once; the two states are the live options that a
// batch reads when it ends.

#include "settings/preferences.h"
#include "window/settings_dialog_view.h"

namespace tb::window {

class SettingsDialog {
 public:
  // Starts with the defaults (a sound, no power-off); nothing is loaded or shown yet.
  SettingsDialog(settings::Preferences& store, SettingsDialogView& view);

  bool Checked(SettingsCheckBox box) const;

  // Handlers; an error that escapes one is shown in an error box.
  // Loads the stored states. A box set to another state runs its click handler, which writes
  // the state straight back.
  void LoadStoredOptions();
  // The box now shows this state, set by the user or by code. A click handler runs on every
  // change of state, and on nothing else: a box set to the state it has runs nothing.
  void CheckBoxChanged(SettingsCheckBox box, bool checked);
  void Confirm();

 private:
  // Errors leave these to the handler that set the box.
  void SetChecked(SettingsCheckBox box, bool checked);
  void StorePlaySound();
  void StorePowerOff();

  settings::Preferences& store_;
  SettingsDialogView& view_;
  bool checkBox1_ = true;
  bool checkBox2_ = false;
};

}  // namespace tb::window
