/*
 * Connects the Qt widgets to the window's rules in logic_, in both directions. Signals from the
 * controls call methods of logic_, and logic_ answers through the view operations implemented
 * here, which change the widgets, the list model or the desktop's dialogs. Text crosses this
 * border as UTF-8 std::string on the rules' side and QString on Qt's. Construction has a fixed
 * order: controls, then connections, then the start of the rules. Batch events come back through a
 * queued call, so they are taken on the window's thread.
 */
#include "qt/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <type_traits>

#include "engine/presets.h"
#include "platform/file_names.h"
#include "platform/waiting.h"
#include "qt/classic_font.h"
#include "qt/clickable_label.h"
#include "qt/control_factory.h"
#include "qt/desktop.h"
#include "qt/etched_line.h"
#include "qt/file_list_model.h"
#include "qt/file_list_view.h"
#include "qt/settings_dialog.h"
#include "qt/when_signalled.h"
#include "window/links.h"
#include "window/main_window_layout.h"
#include "window/window_position.h"

namespace tb::qt {
namespace {

using window::MainWindowControl;

// Reads the text as UTF-8; bytes that are not valid UTF-8 are replaced, so converting back does
// not restore them.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The rules receive this window while it is still being constructed. logic_ is declared last, so
// the other members are already initialised by then, but the control pointers are not set until
// BuildControls().
MainWindow::MainWindow(Services services, QWidget* parent)
    : QWidget(parent),
      desktop_(services.desktop),
      logic_(*this, {services.store, services.system, services.endOfBatch, services.paths}) {
  setObjectName(QStringLiteral("mainWindow"));
  // A fixed frame with the system menu and Minimize; no Maximize, no Help.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  ApplyWindowLayout(*this, window::MainWindowLayout());

  BuildControls();
  ConnectHandlers();
  // Comes last because the view operations use the control pointers set by BuildControls(). With
  // the handlers connected, a folder text set from here also reaches OutputFolderChanged().
  logic_.Start();
}

void MainWindow::BuildControls() {
  const auto& layout = window::MainWindowLayout();
  const std::vector<QWidget*> controls = MakeControls(*this, layout);
  // The identifier's numeric value is the position in controls, so the enumerators must follow the
  // order in which MakeControls() returns the widgets. The cast is unchecked: each member's type
  // must match the widget made for it.
  const auto control = [&controls]<class Control>(MainWindowControl id, Control*& member) {
    member = static_cast<Control*>(controls[static_cast<std::size_t>(id)]);
  };
  control(MainWindowControl::Image1, Image1);
  control(MainWindowControl::Label1, Label1);
  control(MainWindowControl::Image2, Image2);
  control(MainWindowControl::Bevel1, Bevel1);
  control(MainWindowControl::Bevel2, Bevel2);
  control(MainWindowControl::Label2, Label2);
  control(MainWindowControl::Bevel3, Bevel3);
  control(MainWindowControl::Label3, Label3);
  control(MainWindowControl::Bevel4, Bevel4);
  control(MainWindowControl::Label4, Label4);
  control(MainWindowControl::Image3, Image3);
  control(MainWindowControl::btnConvert, btnConvert);
  control(MainWindowControl::ProgressBar1, ProgressBar1);
  control(MainWindowControl::Lv, Lv);
  control(MainWindowControl::btnAddFiles, btnAddFiles);
  control(MainWindowControl::btnStop, btnStop);
  control(MainWindowControl::btnRemove, btnRemove);
  control(MainWindowControl::btnClearAll, btnClearAll);
  control(MainWindowControl::edOutputDir, edOutputDir);
  control(MainWindowControl::Button3, Button3);
  control(MainWindowControl::Button4, Button4);
  control(MainWindowControl::btnSettings, btnSettings);
  control(MainWindowControl::ComboBox1, ComboBox1);

  ShowProgress(window::ProgressBarFor(0, 0));

  LvItems = new FileListModel(this);
  Lv->setModel(LvItems);
  int column = 0;
  for (const window::ListColumn& title : window::kFileListColumns) {
    Lv->horizontalHeader()->resizeSection(column++, title.width);
  }
  // The view asks again on each drag and drop event, so the answer follows the current state of
  // the rules.
  Lv->SetDropsAllowed([this] { return logic_.AcceptsDrops(); });

  // Items are added in preset order, so the combo box's index is the preset number that
  // PresetIndex() returns. Nothing is connected yet, so filling the box does not call
  // PresetChanged().
  for (int preset = 0; preset < kPresetCount; ++preset) {
    ComboBox1->addItem(QString::fromStdString(PresetLabel(preset)));
  }
  ComboBox1->setCurrentIndex(0);

  SetTabOrder(layout, controls);
  btnConvert->setFocus();
}

void MainWindow::ConnectHandlers() {
  using Rules = window::MainWindow;
  // The sender's own type selects its clicked signal, so push buttons and clickable labels share
  // this helper. The handler is a pointer to a method of the rules, called on logic_.
  const auto onClick = [this](auto* sender, void (Rules::*handler)()) {
    connect(sender, &std::remove_pointer_t<decltype(sender)>::clicked, this,
            [this, handler] { (logic_.*handler)(); });
  };
  onClick(btnAddFiles, &Rules::ChooseFilesToAdd);
  onClick(btnRemove, &Rules::RemoveSelected);
  onClick(btnClearAll, &Rules::ClearAll);
  onClick(Button3, &Rules::PickOutputFolder);
  onClick(Button4, &Rules::OpenOutputFolder);
  onClick(btnSettings, &Rules::ShowSettings);
  onClick(Label1, &Rules::OpenWebsite);
  onClick(Image2, &Rules::OpenSocialPage);
  onClick(btnConvert, &Rules::Convert);
  onClick(btnStop, &Rules::Stop);
  connect(Lv, &FileListView::filesDropped, this,
          [this](const std::vector<std::filesystem::path>& paths) { logic_.FilesDropped(paths); });
  connect(Lv, &FileListView::encoderLogWanted, this,
          [this](int row) { logic_.ShowEncoderLog(row); });
  // Delete does what Remove does, and only while Remove may be clicked.
  connect(Lv, &FileListView::removeWanted, this, [this] {
    if (logic_.ButtonEnabled(RunButton::Remove)) logic_.RemoveSelected();
  });
  // A running batch takes them from its next row.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { logic_.PresetChanged(); });
  connect(edOutputDir, &QLineEdit::textChanged, this, [this] { logic_.OutputFolderChanged(); });
}

// The dialog is not owned. Null detaches it from both this window and the rules, and must be
// passed before the dialog is destroyed if the window lives on.
void MainWindow::SetSettingsDialog(SettingsDialog* dialog) {
  settingsDialog_ = dialog;
  logic_.SetSettingsDialog(dialog ? &dialog->Logic() : nullptr);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The toolkit reports the title bar's close button, Alt+F4 and the window menu's Close alike.
  logic_.Close();
  // Accepted whatever Close() did, and only after it has returned; closing is not refused here.
  event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
  // Centred on the screen the first time; after that the window stays where the user put it.
  if (!placed_) {
    // Set even when no screen is found, so a later show never moves the window.
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      const window::ScreenPoint at =
          window::CentredOnWorkArea({area.left(), area.top(), area.width(), area.height()},
                                    frameGeometry().width(), frameGeometry().height());
      move(at.x, at.y);
    }
  }
  QWidget::showEvent(event);
}

// Each call adds an entry, even for a type already in the list. FileTypeIcons caches the icon
// itself, not its index, and the returned index belongs in the row's imageIndex.
int MainWindow::AppendFileIcon(const std::filesystem::path& file) {
  return LvItems->AppendImage(icons_.ForFileName(Q(PathToUtf8(file))));
}

void MainWindow::AppendRows(const std::vector<window::FileRow>& rows) {
  LvItems->AppendRows(rows);
}

void MainWindow::RemoveRows(int first, int count) {
  LvItems->RemoveRows(first, count);
}

void MainWindow::ClearRows() {
  LvItems->Clear();
}

void MainWindow::ShowRowStatus(int row, const std::string& status) {
  LvItems->SetStatus(row, Q(status));
}

void MainWindow::ScrollRowIntoView(int row) {
  // EnsureVisible scrolls only as far as needed and leaves the list alone when the row is already
  // in sight.
  Lv->scrollTo(LvItems->index(row, FileListModel::kFileColumn), QAbstractItemView::EnsureVisible);
}

std::vector<int> MainWindow::SelectedRows() const {
  return Lv->SelectedRows();
}

std::string MainWindow::OutputFolderText() const {
  const QString text = edOutputDir->text();
  // While the box still holds the text it was given, the original bytes are returned. A folder
  // name with the byte 0xFF is shown with a replacement character but comes back with 0xFF; after
  // an edit, the box's own text counts.
  return text == folderShown_ ? folderGiven_ : text.toStdString();
}

void MainWindow::SetOutputFolderText(const std::string& folder) {
  // Both copies are stored before setText(), because its textChanged signal runs
  // OutputFolderChanged() at once, and a read of OutputFolderText() from there must compare with
  // the new folder.
  folderGiven_ = folder;
  folderShown_ = Q(folder);
  edOutputDir->setText(folderShown_);
}

int MainWindow::PresetIndex() const {
  return ComboBox1->currentIndex();
}

void MainWindow::ShowProgress(const window::ProgressBarState& bar) {
  // Kept so that ShowBatchProgress() can redraw the bar with a new text and the same position.
  progressBar_ = bar;
  // The range goes first, since QProgressBar ignores a value outside its current range: moving
  // from 0..3 to 7 of 10, the 7 would be lost if set before the range.
  ProgressBar1->setRange(0, bar.maximum);
  ProgressBar1->setValue(bar.position);
  // The whole batch's text shows while a batch runs, also between two files.
  ProgressBar1->setTextVisible(bar.showsPercentage || !batchText_.isEmpty());
  // Qt replaces %p with the percentage, so 3 of 4 reads 75%.
  ProgressBar1->setFormat(batchText_.isEmpty() ? QStringLiteral("%p%") : batchText_);
}

void MainWindow::ShowBatchProgress(const std::string& barText, const std::string& title) {
  // Its percentage signs are never followed by p, v or m, which the bar's format would replace.
  batchText_ = Q(barText);
  setWindowTitle(Q(title));
  // The argument is the stored state itself, so the position stays as it was and only the text
  // changes. An empty barText brings back the plain percentage format.
  ShowProgress(progressBar_);
}

void MainWindow::ShowRowTooltip(int row, const std::string& text) {
  LvItems->SetTooltip(row, Q(text));
}

void MainWindow::ShowEncoderLog(const std::string& title, const std::string& text) {
  desktop_.ShowText(this, Q(title), Q(text));
}

QPushButton* MainWindow::ButtonFor(RunButton button) const {
  switch (button) {
    case RunButton::AddFiles:
      return btnAddFiles;
    case RunButton::Convert:
      return btnConvert;
    case RunButton::Remove:
      return btnRemove;
    case RunButton::ClearAll:
      return btnClearAll;
    case RunButton::Stop:
      return btnStop;
  }
  // Reached only by a value that has no case above; callers can therefore use the result without a
  // null check.
  return btnConvert;
}

// Disabling the focused button makes Qt move the focus on, so ButtonHasFocus() has to be asked
// beforehand.
void MainWindow::EnableButton(RunButton button, bool enabled) {
  ButtonFor(button)->setEnabled(enabled);
}

bool MainWindow::ButtonHasFocus(RunButton button) const {
  // The window's own focus, which it keeps while another program is active.
  return focusWidget() == ButtonFor(button);
}

// Qt gives no focus to a disabled widget, so the button must be enabled first.
void MainWindow::FocusButton(RunButton button) {
  ButtonFor(button)->setFocus(Qt::OtherFocusReason);
}

std::vector<std::filesystem::path> MainWindow::ChooseVideoFiles(
    const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const QString& file : desktop_.ChooseVideoFiles(this, Q(PathToUtf8(folder)))) {
    files.push_back(Utf8ToPath(file.toStdString()));
  }
  return files;
}

std::optional<std::string> MainWindow::BrowseForFolder(const std::string& title,
                                                       const std::string& startFolder) {
  const std::optional<QString> folder = desktop_.BrowseForFolder(Q(title), Q(startFolder), this);
  // Having no folder stays distinct from an empty folder text.
  if (!folder) return std::nullopt;
  return folder->toStdString();
}

void MainWindow::ShowSettingsDialog() {
  if (!settingsDialog_) return;
  settingsDialog_->CentreOver(*this);
  // Blocks until the dialog is closed, but its nested loop still delivers queued calls, including
  // those from WakeForBatchEvents().
  settingsDialog_->exec();
}

bool MainWindow::OpenInShell(const std::string& target) {
  return desktop_.OpenInShell(Q(target));
}

void MainWindow::ShowRefusal(const std::string& caption, const std::string& text) {
  desktop_.ShowRefusal(Q(caption), Q(text));
}

void MainWindow::ShowError(const std::string& caption, const std::string& text) {
  desktop_.ShowError(Q(caption), Q(text));
}

// Returns before TakeBatchEvents() runs, and may be called from another thread. Because this
// window is the call's context object, a call still pending when the window is destroyed is
// dropped.
void MainWindow::WakeForBatchEvents() {
  // A queued call: it runs on the window's thread, also inside a dialog's loop.
  QMetaObject::invokeMethod(
      this, [this] { logic_.TakeBatchEvents(); }, Qt::QueuedConnection);
}

}  // namespace tb::qt
