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
#include "qt/classic_font.h"
#include "qt/clickable_label.h"
#include "qt/desktop.h"
#include "qt/etched_line.h"
#include "qt/file_list_model.h"
#include "qt/file_list_view.h"
#include "qt/pictures.h"
#include "qt/settings_dialog.h"
#include "qt/when_signalled.h"
#include "window/links.h"

namespace tb::qt {
namespace {

constexpr int kClientWidth = 730;
constexpr int kClientHeight = 583;

// A label sizes itself to its text, as the window was laid out with: the geometry is where it
// starts, and a text that needs more room is not cut.
template <class Label>
Label* TextLabel(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new Label(parent);
  label->setText(text);
  label->setGeometry(geometry);
  label->resize(std::max(geometry.width(), label->sizeHint().width()),
                std::max(geometry.height(), label->sizeHint().height()));
  return label;
}

QPushButton* Button(QWidget* parent, const QString& text, const QRect& geometry,
                    const QString& hint = {}) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QFont Styled(QFont font, bool bold, bool underline = false) {
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

MainWindow::MainWindow(Services services, QWidget* parent)
    : QWidget(parent),
      desktop_(services.desktop),
      logic_(*this, {services.store, services.system, services.endOfBatch, services.paths}) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QString::fromUtf8(window::kMainWindowCaption));
  // A fixed frame with the system menu and Minimize; no Maximize, no Help.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 11));
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  setAutoFillBackground(true);

  BuildControls();
  ConnectHandlers();
  logic_.Start();
}

void MainWindow::BuildControls() {
  Image1 = new QLabel(this);
  Image1->setGeometry(0, 0, kClientWidth, 80);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(BannerPicture());

  Label1 = TextLabel<ClickableLabel>(this, QString::fromUtf8(window::kWebsiteShortAddress),
                                     QRect(568, 27, 124, 13));
  Label1->setFont(Styled(font(), true, true));
  Label1->resize(std::max(124, Label1->sizeHint().width()), Label1->height());
  SetTextColour(Label1, QColor(70, 109, 213));
  Label1->setToolTip(QStringLiteral("Visit our website"));

  Image2 = new ClickableLabel(this);
  Image2->setGeometry(485, 23, 61, 24);
  Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image2->setPixmap(SocialLinkPicture());
  Image2->setToolTip(QStringLiteral("Follow us on Facebook"));

  Bevel1 = EtchedLine(this, QRect(0, 80, kClientWidth, 2));
  Bevel2 = EtchedLine(this, QRect(0, 322, 734, 2));
  Label2 = TextLabel<QLabel>(this, QStringLiteral("Save video files in this folder:"),
                             QRect(16, 339, 137, 13));
  Bevel3 = EtchedLine(this, QRect(0, 407, 734, 2));
  Label3 = TextLabel<QLabel>(this, QStringLiteral("Video conversion parameters:"),
                             QRect(16, 421, 140, 13));
  Bevel4 = EtchedLine(this, QRect(0, 482, 734, 2));

  Label4 = new QLabel(this);
  Label4->setFont(Styled(font(), true));
  Label4->setText(QStringLiteral("Convert video files to Sony Playstation compatible format"));
  Label4->setGeometry(85, 53, std::max(324, Label4->sizeHint().width()), 13);
  SetTextColour(Label4, QColor(180, 180, 180));

  Image3 = new QLabel(this);
  Image3->setGeometry(14, 10, 57, 50);
  Image3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image3->setPixmap(LogoPicture());

  btnConvert = Button(this, QStringLiteral("Convert"), QRect(16, 540, 136, 28));
  btnConvert->setFont(Styled(font(), true));

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(16, 499, 697, 28);
  ProgressBar1->setFormat(QStringLiteral("%p%"));
  ProgressBar1->setAlignment(Qt::AlignCenter);
  ShowProgress(window::ProgressBarFor(0, 0));

  LvItems = new FileListModel(this);
  Lv = new FileListView(this);
  Lv->setGeometry(16, 99, 697, 161);
  Lv->setModel(LvItems);
  Lv->horizontalHeader()->resizeSection(FileListModel::kFileColumn, 420);
  Lv->horizontalHeader()->resizeSection(FileListModel::kSizeColumn, 110);
  Lv->horizontalHeader()->resizeSection(FileListModel::kStatusColumn, 163);
  Lv->SetDropsAllowed([this] { return logic_.AcceptsDrops(); });

  btnAddFiles =
      Button(this, QStringLiteral("Add"), QRect(16, 275, 136, 28), QStringLiteral("Add new files"));
  btnStop = Button(this, QStringLiteral("Stop"), QRect(160, 540, 136, 28));
  btnStop->setEnabled(false);
  btnRemove = Button(this, QStringLiteral("Remove"), QRect(160, 275, 136, 28),
                     QStringLiteral("Remove selected items"));
  btnClearAll = Button(this, QStringLiteral("Clear All"), QRect(304, 275, 136, 28),
                       QStringLiteral("Clear all items"));

  edOutputDir = new QLineEdit(this);
  edOutputDir->setGeometry(16, 361, 516, 28);

  Button3 = Button(this, QStringLiteral("..."), QRect(538, 361, 33, 28));
  Button4 = Button(this, QStringLiteral("Open"), QRect(576, 361, 136, 28));
  btnSettings = Button(this, QStringLiteral("Settings"), QRect(577, 540, 136, 28));

  ComboBox1 = new QComboBox(this);
  ComboBox1->setGeometry(16, 442, 697, 21);
  ComboBox1->setEditable(false);
  for (int preset = 0; preset < kPresetCount; ++preset) {
    ComboBox1->addItem(QString::fromStdString(PresetLabel(preset)));
  }
  ComboBox1->setCurrentIndex(0);

  // The keyboard's order; the progress bar takes no focus.
  const QList<QWidget*> order{btnConvert, Lv,          btnAddFiles, btnStop,
                              btnRemove,  btnClearAll, edOutputDir, Button3,
                              Button4,    btnSettings, ComboBox1};
  for (qsizetype at = 1; at < order.size(); ++at) setTabOrder(order[at - 1], order[at]);
  btnConvert->setFocus();

  const QList<QWidget*> named{Image1,  Label1,      Image2,       Bevel1,      Bevel2,
                              Label2,  Bevel3,      Label3,       Bevel4,      Label4,
                              Image3,  btnConvert,  ProgressBar1, Lv,          btnAddFiles,
                              btnStop, btnRemove,   btnClearAll,  edOutputDir, Button3,
                              Button4, btnSettings, ComboBox1};
  const QStringList names{"Image1",  "Label1",      "Image2",       "Bevel1",      "Bevel2",
                          "Label2",  "Bevel3",      "Label3",       "Bevel4",      "Label4",
                          "Image3",  "btnConvert",  "ProgressBar1", "Lv",          "btnAddFiles",
                          "btnStop", "btnRemove",   "btnClearAll",  "edOutputDir", "Button3",
                          "Button4", "btnSettings", "ComboBox1"};
  for (qsizetype at = 0; at < named.size(); ++at) named[at]->setObjectName(names[at]);
}

void MainWindow::ConnectHandlers() {
  using Rules = window::MainWindow;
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
          [this](const std::vector<std::string>& paths) { logic_.FilesDropped(paths); });
  connect(Lv, &FileListView::encoderLogWanted, this,
          [this](int row) { logic_.ShowEncoderLog(row); });
  // A running batch takes them from its next row.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { logic_.PresetChanged(); });
  connect(edOutputDir, &QLineEdit::textChanged, this, [this] { logic_.OutputFolderChanged(); });
}

void MainWindow::SetSettingsDialog(SettingsDialog* dialog) {
  settingsDialog_ = dialog;
  logic_.SetSettingsDialog(dialog ? &dialog->Logic() : nullptr);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The toolkit reports the title bar's close button, Alt+F4 and the window menu's Close alike.
  logic_.Close();
  event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
  // Centred on the screen the first time; after that the window stays where the user put it.
  if (!placed_) {
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
      const QRect available = screen->availableGeometry();
      move(available.left() + (available.width() - frameGeometry().width()) / 2,
           available.top() + (available.height() - frameGeometry().height()) / 2);
    }
  }
  QWidget::showEvent(event);
}

int MainWindow::AppendFileIcon(const std::string& path) {
  return LvItems->AppendImage(icons_.ForFileName(Q(path)));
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
  Lv->scrollTo(LvItems->index(row, FileListModel::kFileColumn), QAbstractItemView::EnsureVisible);
}

std::vector<int> MainWindow::SelectedRows() const {
  return Lv->SelectedRows();
}

std::string MainWindow::OutputFolderText() const {
  const QString text = edOutputDir->text();
  return text == folderShown_ ? folderGiven_ : text.toStdString();
}

void MainWindow::SetOutputFolderText(const std::string& folder) {
  folderGiven_ = folder;
  folderShown_ = Q(folder);
  edOutputDir->setText(folderShown_);
}

int MainWindow::PresetIndex() const {
  return ComboBox1->currentIndex();
}

void MainWindow::ShowProgress(const window::ProgressBarState& bar) {
  progressBar_ = bar;
  ProgressBar1->setRange(0, bar.maximum);
  ProgressBar1->setValue(bar.position);
  // The whole batch's text shows while a batch runs, also between two files.
  ProgressBar1->setTextVisible(bar.showsPercentage || !batchText_.isEmpty());
  ProgressBar1->setFormat(batchText_.isEmpty() ? QStringLiteral("%p%") : batchText_);
}

void MainWindow::ShowBatchProgress(const std::string& barText, const std::string& title) {
  // Its percentage signs are never followed by p, v or m, which the bar's format would replace.
  batchText_ = Q(barText);
  setWindowTitle(Q(title));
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
  return btnConvert;
}

void MainWindow::EnableButton(RunButton button, bool enabled) {
  ButtonFor(button)->setEnabled(enabled);
}

bool MainWindow::ButtonHasFocus(RunButton button) const {
  // The window's own focus, which it keeps while another program is active.
  return focusWidget() == ButtonFor(button);
}

void MainWindow::FocusButton(RunButton button) {
  ButtonFor(button)->setFocus(Qt::OtherFocusReason);
}

std::vector<std::string> MainWindow::ChooseVideoFiles() {
  std::vector<std::string> files;
  for (const QString& file : desktop_.ChooseVideoFiles(this)) files.push_back(file.toStdString());
  return files;
}

std::optional<std::string> MainWindow::BrowseForFolder(const std::string& title) {
  const std::optional<QString> folder = desktop_.BrowseForFolder(Q(title), this);
  if (!folder) return std::nullopt;
  return folder->toStdString();
}

void MainWindow::ShowSettingsDialog() {
  if (!settingsDialog_) return;
  settingsDialog_->CentreOver(*this);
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

void MainWindow::WakeForBatchEvents() {
  // A queued call: it runs on the window's thread, also inside a dialog's loop.
  QMetaObject::invokeMethod(
      this, [this] { logic_.TakeBatchEvents(); }, Qt::QueuedConnection);
}

}  // namespace tb::qt
