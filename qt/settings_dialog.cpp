#include "qt/settings_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <climits>

#include "qt/control_factory.h"
#include "qt/desktop.h"
#include "window/settings_dialog_layout.h"
#include "window/window_position.h"

namespace tb::qt {

using window::SettingsCheckBox;
using window::SettingsDialogControl;

SettingsDialog::SettingsDialog(settings::Preferences& store, Desktop& desktop, QWidget* parent,
                               int processors)
    : QDialog(parent), desktop_(desktop), logic_(store, *this, processors) {
  setObjectName(QStringLiteral("settingsDialog"));
  // A fixed frame with the system menu and its close box only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const auto& layout = window::SettingsDialogLayout();
  ApplyWindowLayout(*this, layout);

  const std::vector<QWidget*> controls = MakeControls(*this, layout);
  const auto control = [&controls]<class Control>(SettingsDialogControl id, Control*& member) {
    member = static_cast<Control*>(controls[static_cast<std::size_t>(id)]);
  };
  control(SettingsDialogControl::CheckBox2, CheckBox2);
  control(SettingsDialogControl::Bevel2, Bevel2);
  control(SettingsDialogControl::Panel1, Panel1);
  control(SettingsDialogControl::Bevel1, Bevel1);
  control(SettingsDialogControl::btnOK, btnOK);
  control(SettingsDialogControl::CheckBox1, CheckBox1);
  control(SettingsDialogControl::lblConvertUpTo, lblConvertUpTo);
  control(SettingsDialogControl::spnFilesAtOnce, spnFilesAtOnce);
  control(SettingsDialogControl::lblFilesAtOnce, lblFilesAtOnce);
  CheckBox1->setChecked(logic_.Checked(SettingsCheckBox::CheckBox1));
  CheckBox2->setChecked(logic_.Checked(SettingsCheckBox::CheckBox2));
  spnFilesAtOnce->setRange(1, logic_.MostFilesAtOnce());
  spnFilesAtOnce->setValue(logic_.FilesAtOnce());
  SetTabOrder(layout, controls);

  // Every change of a box's state, by the user or by code, goes to the rules, which run a click
  // handler only when the state differs from theirs.
  connect(CheckBox1, &QCheckBox::toggled, this,
          [this](bool checked) { logic_.CheckBoxChanged(SettingsCheckBox::CheckBox1, checked); });
  connect(CheckBox2, &QCheckBox::toggled, this,
          [this](bool checked) { logic_.CheckBoxChanged(SettingsCheckBox::CheckBox2, checked); });
  // Every number the box takes, typed or stepped, is a change.
  connect(spnFilesAtOnce, &QSpinBox::valueChanged, this,
          [this](int files) { logic_.FilesAtOnceChanged(files); });
  connect(btnOK, &QPushButton::clicked, this, [this] { logic_.Confirm(); });

  logic_.LoadStoredOptions();
}

void SettingsDialog::ShowChecked(SettingsCheckBox box, bool checked) {
  (box == SettingsCheckBox::CheckBox1 ? CheckBox1 : CheckBox2)->setChecked(checked);
}

void SettingsDialog::ShowFilesAtOnce(int files) {
  spnFilesAtOnce->setValue(files);
}

void SettingsDialog::CloseDialog() {
  reject();
}

void SettingsDialog::ShowError(const std::string& caption, const std::string& text) {
  desktop_.ShowError(QString::fromStdString(caption), QString::fromStdString(text));
}

void SettingsDialog::CentreOver(const QWidget& window) {
  // The dialog's frame is taken to be as thick as the window's.
  const QRect outer = window.frameGeometry();
  const QSize dialog = size() + (outer.size() - window.size());
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QPoint desktop = screen ? screen->virtualGeometry().topLeft() : QPoint(INT_MIN, INT_MIN);
  const window::ScreenPoint at =
      window::CentredOver({outer.left(), outer.top(), outer.width(), outer.height()},
                          dialog.width(), dialog.height(), {desktop.x(), desktop.y()});
  move(at.x, at.y);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
  // The dialog has no cancel button, so Escape closes nothing.
  if (event->key() == Qt::Key_Escape) return event->ignore();
  QDialog::keyPressEvent(event);
}

}  // namespace tb::qt
