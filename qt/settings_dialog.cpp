#include "qt/settings_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <climits>

#include "qt/classic_font.h"
#include "qt/desktop.h"
#include "qt/etched_line.h"
#include "window/dialog_position.h"

namespace tb::qt {
namespace {

constexpr int kClientWidth = 524;
constexpr int kClientHeight = 240;

}  // namespace

using window::SettingsCheckBox;

SettingsDialog::SettingsDialog(settings::Preferences& store, Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop), logic_(store, *this) {
  setObjectName(QStringLiteral("settingsDialog"));
  setWindowTitle(QStringLiteral("Settings"));
  // A fixed frame with the system menu and its close box only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(ClassicFont(QStringLiteral("Tahoma"), 11));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  Bevel2 = EtchedLine(this, QRect(0, 0, kClientWidth, 2));
  Bevel1 = EtchedLine(this, QRect(0, 182, kClientWidth, 2));

  CheckBox2 = new QCheckBox(
      QStringLiteral("Shutdown computer when done (requires admin privileges)"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setGeometry(24, 39, 479, 17);
  CheckBox2->setChecked(logic_.Checked(SettingsCheckBox::CheckBox2));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 184, kClientWidth, 56);
  Panel1->setFrameShape(QFrame::NoFrame);
  QPalette grey = Panel1->palette();
  grey.setColor(QPalette::Window, QColor(248, 248, 248));
  Panel1->setPalette(grey);
  Panel1->setAutoFillBackground(true);

  btnOK = new QPushButton(QStringLiteral("OK"), Panel1);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(24, 14, 108, 28);
  // Neither the default nor the cancel button: Enter and Escape do not press it.
  btnOK->setAutoDefault(false);
  btnOK->setDefault(false);

  CheckBox1 = new QCheckBox(QStringLiteral("Play a sound when done"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(24, 62, 479, 17);
  CheckBox1->setChecked(logic_.Checked(SettingsCheckBox::CheckBox1));

  setTabOrder(CheckBox2, btnOK);
  setTabOrder(btnOK, CheckBox1);

  // Every change of a box's state, by the user or by code, goes to the rules, which run a click
  // handler only when the state differs from theirs.
  connect(CheckBox1, &QCheckBox::toggled, this,
          [this](bool checked) { logic_.CheckBoxChanged(SettingsCheckBox::CheckBox1, checked); });
  connect(CheckBox2, &QCheckBox::toggled, this,
          [this](bool checked) { logic_.CheckBoxChanged(SettingsCheckBox::CheckBox2, checked); });
  connect(btnOK, &QPushButton::clicked, this, [this] { logic_.Confirm(); });

  logic_.LoadStoredOptions();
}

void SettingsDialog::ShowChecked(SettingsCheckBox box, bool checked) {
  (box == SettingsCheckBox::CheckBox1 ? CheckBox1 : CheckBox2)->setChecked(checked);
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
      window::CentredOver(outer.left(), outer.top(), outer.width(), outer.height(), dialog.width(),
                          dialog.height(), {desktop.x(), desktop.y()});
  move(at.x, at.y);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
  // The dialog has no cancel button, so Escape closes nothing.
  if (event->key() == Qt::Key_Escape) return event->ignore();
  QDialog::keyPressEvent(event);
}

}  // namespace tb::qt
