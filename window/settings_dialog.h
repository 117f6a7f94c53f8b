#pragma once
// The settings dialog's rules: the two end-of-batch options and how many files a batch converts
// at once. They are loaded once, when the dialog is made, and every change is stored at once; the
// two states are the live options that a batch reads when it ends.

#include "settings/files_at_once.h"
#include "settings/preferences.h"
#include "window/settings_dialog_view.h"

namespace tb::window {

class SettingsDialog {
 public:
  // Starts with the defaults (a sound, no power-off, one file at a time); nothing is loaded or
  // shown yet. The number of files at once ranges from 1 to processors.
  SettingsDialog(settings::Preferences& store, SettingsDialogView& view,
                 int processors = settings::ProcessorCount());

  bool Checked(SettingsCheckBox box) const;
  int FilesAtOnce() const { return filesAtOnce_; }
  // The files-at-once box's range: 1 to this.
  int MostFilesAtOnce() const { return mostFilesAtOnce_; }

  // Handlers; an error that escapes one is shown in an error box.
  // Loads the stored states. A box set to another state runs its click handler, which writes
  // the state straight back. The number of files is shown within the range but never written
  // back: a store shared with a machine of more processors keeps its number.
  void LoadStoredOptions();
  // The box now shows this state, set by the user or by code. A click handler runs on every
  // change of state, and on nothing else: a box set to the state it has runs nothing.
  void CheckBoxChanged(SettingsCheckBox box, bool checked);
  // The files-at-once box now shows this number; a number it had already stores nothing.
  void FilesAtOnceChanged(int files);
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
  const int mostFilesAtOnce_;
  int filesAtOnce_ = settings::kDefaultFilesAtOnce;
};

}  // namespace tb::window
