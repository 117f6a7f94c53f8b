#pragma once
// The settings dialog as Qt shows it: its controls and the wiring of its check boxes, its box of
// files at once and its OK button to the dialog's rules (window/settings_dialog.h). It lives as
// long as the program.

#include <QDialog>

#include "settings/preferences.h"
#include "window/settings_dialog.h"
#include "window/settings_dialog_view.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tb::qt {

class Desktop;

class SettingsDialog : public QDialog, public window::SettingsDialogView {
  Q_OBJECT

 public:
  // Made hidden; loads the stored options. The number of files at once ranges from 1 to
  // processors.
  SettingsDialog(settings::Preferences& store, Desktop& desktop, QWidget* parent = nullptr,
                 int processors = settings::ProcessorCount());

  window::SettingsDialog& Logic() { return logic_; }

  // Before every showing: centred over the window (outer sizes), but not off the desktop's left
  // or top edge.
  void CentreOver(const QWidget& window);

  // In declared order.
  QCheckBox* CheckBox2;
  QFrame* Bevel2;
  QFrame* Panel1;
  QFrame* Bevel1;
  QPushButton* btnOK;
  QCheckBox* CheckBox1;
  QLabel* lblConvertUpTo;
  QSpinBox* spnFilesAtOnce;
  QLabel* lblFilesAtOnce;

  // SettingsDialogView
  void ShowChecked(window::SettingsCheckBox box, bool checked) override;
  void ShowFilesAtOnce(int files) override;
  void CloseDialog() override;
  void ShowError(const std::string& caption, const std::string& text) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Desktop& desktop_;
  window::SettingsDialog logic_;
};

}  // namespace tb::qt
