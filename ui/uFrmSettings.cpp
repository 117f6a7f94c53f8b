#include "ui/uFrmSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/application.h"
#include "ui/classic_font.h"
#include "ui/desktop.h"
#include "ui/etched_line.h"
#include "ui/settings_store.h"

namespace tb::ui {
namespace {

constexpr int kClientWidth = 524;
constexpr int kClientHeight = 240;

}  // namespace

TFrmSettings::TFrmSettings(SettingsStore& store, Desktop& desktop, QWidget* parent)
    : QDialog(parent), store_(store), desktop_(desktop) {
  setObjectName(QStringLiteral("FrmSettings"));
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
  CheckBox2->setChecked(false);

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
  CheckBox1->setChecked(true);

  setTabOrder(CheckBox2, btnOK);
  setTabOrder(btnOK, CheckBox1);

  // Every change of state, by the user or by code, is stored; setting the same state is none.
  connect(CheckBox1, &QCheckBox::toggled, this,
          [this] { RunHandler(desktop_, [this] { CheckBox1Click(); }); });
  connect(CheckBox2, &QCheckBox::toggled, this,
          [this] { RunHandler(desktop_, [this] { CheckBox2Click(); }); });
  connect(btnOK, &QPushButton::clicked, this,
          [this] { RunHandler(desktop_, [this] { btnOKClick(); }); });

  // An error skips the rest of the load; the dialog is made all the same.
  RunHandler(desktop_, [this] { FormCreate(); });
}

void TFrmSettings::FormCreate() {
  if (store_.ValueExists(kPlaySoundValue)) CheckBox1->setChecked(store_.ReadBool(kPlaySoundValue));
  if (store_.ValueExists(kShutdownValue)) CheckBox2->setChecked(store_.ReadBool(kShutdownValue));
}

void TFrmSettings::CheckBox1Click() {
  store_.WriteBool(kPlaySoundValue, CheckBox1->isChecked());
}

void TFrmSettings::CheckBox2Click() {
  store_.WriteBool(kShutdownValue, CheckBox2->isChecked());
}

void TFrmSettings::btnOKClick() {
  // Nothing to store here: every change was stored when it was made.
  reject();
}

void TFrmSettings::CentreOver(const QWidget& window) {
  // The dialog's frame is taken to be as thick as the window's.
  const QRect outer = window.frameGeometry();
  const QSize frame = outer.size() - window.size();
  const QSize dialog = size() + frame;
  int left = outer.left() + (outer.width() - dialog.width()) / 2;
  int top = outer.top() + (outer.height() - dialog.height()) / 2;
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect desktop = screen->virtualGeometry();
    left = std::max(left, desktop.left());
    top = std::max(top, desktop.top());
  }
  move(left, top);
}

void TFrmSettings::keyPressEvent(QKeyEvent* event) {
  // The dialog has no cancel button, so Escape closes nothing.
  if (event->key() == Qt::Key_Escape) return event->ignore();
  QDialog::keyPressEvent(event);
}

}  // namespace tb::ui
