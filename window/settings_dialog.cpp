#include "window/settings_dialog.h"

#include <algorithm>
#include <optional>

namespace tb::window {

SettingsDialog::SettingsDialog(settings::Preferences& store, SettingsDialogView& view,
                               int processors)
    : store_(store), view_(view), mostFilesAtOnce_(std::max(1, processors)) {}

bool SettingsDialog::Checked(SettingsCheckBox box) const {
  return box == SettingsCheckBox::CheckBox1 ? checkBox1_ : checkBox2_;
}

void SettingsDialog::LoadStoredOptions() {
  RunHandler(view_, [this] {
    // A failed load or write-back skips the rest: the second box keeps its default.
    if (const std::optional<bool> playSound = store_.PlaySound()) {
      SetChecked(SettingsCheckBox::CheckBox1, *playSound);
    }
    if (const std::optional<bool> powerOff = store_.PowerOff()) {
      SetChecked(SettingsCheckBox::CheckBox2, *powerOff);
    }
    const int files = settings::BoundedFilesAtOnce(store_.FilesAtOnce(), mostFilesAtOnce_);
    if (files != filesAtOnce_) {
      filesAtOnce_ = files;
      view_.ShowFilesAtOnce(files);
    }
  });
}

void SettingsDialog::CheckBoxChanged(SettingsCheckBox box, bool checked) {
  RunHandler(view_, [&] { SetChecked(box, checked); });
}

void SettingsDialog::FilesAtOnceChanged(int files) {
  RunHandler(view_, [&] {
    // The views keep the box within its range; a number outside it is taken to the nearest end.
    const int bounded = settings::BoundedFilesAtOnce(files, mostFilesAtOnce_);
    if (bounded != files) view_.ShowFilesAtOnce(bounded);
    if (bounded == filesAtOnce_) return;
    // The box keeps its new number even when the write fails, as a check box keeps its state.
    filesAtOnce_ = bounded;
    store_.SetFilesAtOnce(bounded);
  });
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
  store_.SetPlaySound(checkBox1_);
}

void SettingsDialog::StorePowerOff() {
  store_.SetPowerOff(checkBox2_);
}

}  // namespace tb::window
