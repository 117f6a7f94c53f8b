#include "window/settings_dialog.h"

namespace tb::window {

SettingsDialog::SettingsDialog(SettingsStore& store, SettingsDialogView& view)
    : store_(store), view_(view) {}

bool SettingsDialog::Checked(SettingsCheckBox box) const {
  return box == SettingsCheckBox::CheckBox1 ? checkBox1_ : checkBox2_;
}

void SettingsDialog::LoadStoredOptions() {
  RunHandler(view_, [this] {
    // A failed load or write-back skips the rest: the second box keeps its default.
    if (store_.ValueExists(kPlaySoundValue)) {
      SetChecked(SettingsCheckBox::CheckBox1, store_.ReadBool(kPlaySoundValue));
    }
    if (store_.ValueExists(kShutdownValue)) {
      SetChecked(SettingsCheckBox::CheckBox2, store_.ReadBool(kShutdownValue));
    }
  });
}

void SettingsDialog::CheckBoxChanged(SettingsCheckBox box, bool checked) {
  RunHandler(view_, [&] { SetChecked(box, checked); });
}

void SettingsDialog::Confirm() {
  // Nothing to store here: every change was stored when it was made.
  RunHandler(view_, [this] { view_.CloseDialog(); });
}

void SettingsDialog::SetChecked(SettingsCheckBox box, bool checked) {
  bool& state = box == SettingsCheckBox::CheckBox1 ? checkBox1_ : checkBox2_;
  if (state == checked) return;
  state = checked;
  view_.ShowChecked(box, checked);
  // The box keeps its new state even when the write fails: the run uses it.
  if (box == SettingsCheckBox::CheckBox1) {
    StorePlaySound();
  } else {
    StorePowerOff();
  }
}

void SettingsDialog::StorePlaySound() {
  store_.WriteBool(kPlaySoundValue, checkBox1_);
}

void SettingsDialog::StorePowerOff() {
  store_.WriteBool(kShutdownValue, checkBox2_);
}

}  // namespace tb::window
