/*
 * Lays out a fixed-size window by hand, ties its controls to handlers and serves the batch run
 * through the RunWindow overrides. Construction makes the controls, then connects them, then
 * chooses the output folder, because each step uses widgets from the first. Handlers started by
 * the controls go through RunHandler, so an error that escapes one is shown and does not reach
 * Qt's event loop. The rows live in LvItems, which the list view, the add and remove handlers and
 * the run share. A batch pumps events while it works, so Stop and closing the window arrive in the
 * middle of it.
 */
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <algorithm>

#include "engine/presets.h"
#include "ui/application.h"
#include "ui/classic_font.h"
#include "ui/clickable_label.h"
#include "ui/desktop.h"
#include "ui/etched_line.h"
#include "ui/event_wait.h"
#include "ui/file_list_model.h"
#include "ui/file_list_view.h"
#include "ui/links.h"
#include "ui/pictures.h"
#include "ui/settings_store.h"
#include "ui/uFrmSettings.h"
#include "util/file_names.h"
#include "util/format_file_size.h"
#include "util/platform.h"

namespace tb::ui {
namespace {

constexpr int kClientWidth = 730;
constexpr int kClientHeight = 583;

// toStdString gives UTF-8, hence the UTF-8 conversion: a name with accents does not depend on the
// system's code page.
std::filesystem::path ToPath(const QString& text) {
  return Utf8ToPath(text.toStdString());
}

// A label sizes itself to its text, as the window was laid out with: the geometry is where it
// starts, and a text that needs more room is not cut.
template <class Label>
Label* TextLabel(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new Label(parent);
  label->setText(text);
  label->setGeometry(geometry);
  // The hint is measured with the font the label has now, the parent's. A caller that sets a wider
  // font afterwards has to resize again, as BuildControls does for Label1.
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

// Changes one role in a copy of the widget's palette, so its other colours stay. WindowText is the
// role a label draws its text with.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

// Takes the font by value, so passing the window's own font() leaves that one as it was.
QFont Styled(QFont font, bool bold, bool underline = false) {
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

// The size text with the user's decimal separator.
QString SizeText(std::int64_t size) {
  // Every dot in the text is replaced, so the formatter may use '.' for the decimal point only.
  QString text = QString::fromStdString(FormatFileSize(size, '.'));
  return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

}  // namespace

// run_ receives the window while no control exists yet, so its constructor must not call back into
// RunWindow. It is declared last in the class, so the other members are set up before it and
// outlive it.
TForm1::TForm1(Services services, QWidget* parent)
    : QWidget(parent),
      desktop_(services.desktop),
      store_(services.store),
      system_(services.system),
      run_(*this, services.system, services.endOfBatch, services.paths) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tesselbrook v1.0"));
  // A fixed frame with the system menu and Minimize; no Maximize, no Help.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  // Set before BuildControls: the controls inherit this font, and the labels' widths are measured
  // with it.
  setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 11));
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  setAutoFillBackground(true);

  BuildControls();
  ConnectHandlers();
  // The creation handler runs guarded too: if it fails, the error is shown and the window still
  // comes up.
  RunHandler(desktop_, [this] { FormCreate(); });
}

// Coordinates are pixels in the fixed client area. Each control has the window as its parent,
// which deletes it, and a control made later lies above the earlier ones, so moving a block can
// change what covers what.
void TForm1::BuildControls() {
  Image1 = new QLabel(this);
  Image1->setGeometry(0, 0, kClientWidth, 80);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(BannerPicture());

  Label1 = TextLabel<ClickableLabel>(this, QString::fromUtf8(kWebsiteShortAddress),
                                     QRect(568, 27, 124, 13));
  Label1->setFont(Styled(font(), true, true));
  // Measured again because bold text is wider than the plain text TextLabel measured; 124 stays
  // the least width.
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
  // Needs the bar made just above. The maximum is still 0 here, so the bar starts empty and
  // without a percentage.
  ShowProgress();

  LvItems = new FileListModel(this);
  Lv = new FileListView(this);
  Lv->setGeometry(16, 99, 697, 161);
  Lv->setModel(LvItems);
  // The three widths add up to 693, just within the view's 697.
  Lv->horizontalHeader()->resizeSection(FileListModel::kFileColumn, 420);
  Lv->horizontalHeader()->resizeSection(FileListModel::kSizeColumn, 110);
  Lv->horizontalHeader()->resizeSection(FileListModel::kStatusColumn, 163);
  // The button is looked up when the question is asked, not now, as it is made only below. Drops
  // thus follow Add: while a run has that button disabled, the answer is no.
  Lv->SetDropsAllowed([this] { return btnAddFiles->isEnabled(); });

  btnAddFiles =
      Button(this, QStringLiteral("Add"), QRect(16, 275, 136, 28), QStringLiteral("Add new files"));
  btnStop = Button(this, QStringLiteral("Stop"), QRect(160, 540, 136, 28));
  // Nothing runs yet; the run switches this button through SetButtonEnabled.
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
  // An item's position is its preset number, which PresetIndex hands to the run, so the items must
  // stay in this order, unsorted.
  for (int preset = 0; preset < kPresetCount; ++preset) {
    ComboBox1->addItem(QString::fromStdString(PresetLabel(preset)));
  }
  ComboBox1->setCurrentIndex(0);

  // The keyboard's order; the progress bar takes no focus.
  const QList<QWidget*> order{btnConvert, Lv,          btnAddFiles, btnStop,
                              btnRemove,  btnClearAll, edOutputDir, Button3,
                              Button4,    btnSettings, ComboBox1};
  // Each call places one control after its predecessor, so the chain has to be built from front to
  // back.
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
  // The two lists are matched by position: a control added to one needs its name at the same place
  // in the other, or the names shift and the index can run past the end.
  for (qsizetype at = 0; at < named.size(); ++at) named[at]->setObjectName(names[at]);
}

// The lambda takes no arguments, so what the signal carries, such as the checked flag of clicked,
// is dropped. With the window as context, the connection ends when the window does.
template <class Sender, class Signal, class Handler>
void TForm1::OnSignal(Sender* sender, Signal signal, Handler handler) {
  connect(sender, signal, this,
          [this, handler] { RunHandler(desktop_, [this, handler] { (this->*handler)(); }); });
}

// Call once, after BuildControls: the senders must exist, and a second call would make every click
// run its handler twice.
void TForm1::ConnectHandlers() {
  OnSignal(btnAddFiles, &QPushButton::clicked, &TForm1::btnAddFilesClick);
  OnSignal(btnRemove, &QPushButton::clicked, &TForm1::btnRemoveClick);
  OnSignal(btnClearAll, &QPushButton::clicked, &TForm1::btnClearAllClick);
  OnSignal(Button3, &QPushButton::clicked, &TForm1::Button3Click);
  OnSignal(Button4, &QPushButton::clicked, &TForm1::Button4Click);
  OnSignal(btnSettings, &QPushButton::clicked, &TForm1::btnSettingsClick);
  OnSignal(Label1, &ClickableLabel::clicked, &TForm1::Label1Click);
  OnSignal(Image2, &ClickableLabel::clicked, &TForm1::Image2Click);
  OnSignal(btnConvert, &QPushButton::clicked, &TForm1::btnConvertClick);
  OnSignal(btnStop, &QPushButton::clicked, &TForm1::btnStopClick);
  // Connected by hand because this handler needs the signal's argument. The list can be captured
  // by reference since RunHandler calls the lambda before it returns.
  connect(Lv, &FileListView::filesDropped, this, [this](const QStringList& files) {
    RunHandler(desktop_, [this, &files] { AddFiles(files); });
  });
}

// A stored folder counts only while it exists. If its drive is absent, the videos folder is shown
// instead, but the stored value is left alone and is used again once the folder is back.
void TForm1::FormCreate() {
  QString folder;
  if (store_.ValueExists(kOutputFolderValue)) {
    const QString stored = QString::fromStdString(store_.ReadString(kOutputFolderValue));
    if (system_.DirectoryExists(ToPath(stored))) folder = stored;
  }
  if (folder.isEmpty()) folder = QString::fromStdString(PathToUtf8(platform::VideosFolder()));
  edOutputDir->setText(folder);
  // Whether the creation works is not examined: a batch refuses a missing folder.
  if (!folder.isEmpty() && !system_.DirectoryExists(ToPath(folder))) {
    platform::CreateFolders(ToPath(folder));
  }
}

void TForm1::btnAddFilesClick() {
  const QStringList files = desktop_.ChooseVideoFiles(this);
  // An empty list means the dialog was cancelled.
  if (!files.isEmpty()) AddFiles(files);
}

void TForm1::AddFiles(const QStringList& files) {
  // Rows are gathered first and appended in one call, so an error on a later file leaves none of
  // this call's rows in the list.
  std::vector<FileListModel::Row> rows;
  // Captions of this call's new rows, case-folded, so a file named twice is added once.
  QSet<QString> added;
  for (const QString& file : files) {
    const QString key = file.toCaseFolded();
    // HasCaption knows the rows already in the list, the set those still waiting in this call.
    // With "A.mpg" and "a.mpg" in one call, both fold to "a.mpg" and only the first gets a row.
    if (LvItems->HasCaption(file) || added.contains(key)) continue;
    added.insert(key);
    FileListModel::Row row;
    // The row keeps only the index of its icon in the model's image list.
    row.imageIndex = LvItems->AppendImage(icons_.ForFileName(file));
    row.caption = file;
    row.sizeText = SizeText(system_.FileSizeOf(ToPath(file)));
    row.status = QString::fromUtf8(kStatusReady);
    rows.push_back(std::move(row));
  }
  LvItems->AppendRows(std::move(rows));
}

// The run names rows by number, and removing one moves up those behind it. That is why Remove and
// Clear All are among the buttons a run can disable.
void TForm1::btnRemoveClick() {
  LvItems->RemoveRows(Lv->SelectedRows());
}

void TForm1::btnClearAllClick() {
  LvItems->Clear();
}

void TForm1::Button3Click() {
  const std::optional<QString> folder =
      desktop_.BrowseForFolder(QStringLiteral("Select a folder"), this);
  // Cancelled: the field and the stored folder both stay as they are.
  if (!folder) return;
  // The field is set first and then stored from, so both hold the same text with its trailing
  // delimiter. A folder typed by hand is not stored here.
  edOutputDir->setText(QString::fromStdString(WithTrailingDelimiter(folder->toStdString())));
  store_.WriteString(kOutputFolderValue, edOutputDir->text().toStdString());
}

// Opens what the field says now, typed or picked; the desktop ignores a folder that does not
// exist.
void TForm1::Button4Click() {
  desktop_.OpenFolder(edOutputDir->text());
}

void TForm1::btnSettingsClick() {
  // The dialog is handed over after construction through SetSettingsDialog; until then the button
  // does nothing.
  if (!settingsDialog_) return;
  settingsDialog_->CentreOver(*this);
  // Modal, and its result is not needed: the run reads the check boxes themselves when it asks for
  // the end-of-batch options.
  settingsDialog_->exec();
}

void TForm1::Label1Click() {
  desktop_.OpenInShell(QString::fromUtf8(kWebsiteAddress));
}

void TForm1::Image2Click() {
  desktop_.OpenInShell(QString::fromUtf8(kSocialPageAddress));
}

// May arrive while a batch is still on the call stack, inside ProcessMessages or WaitForEvents.
// Accepting only closes the window; the object has to live until the batch has returned, and the
// run learns of the closing from both the note and Terminated().
void TForm1::closeEvent(QCloseEvent* event) {
  run_.NoteCloseCommand();
  terminated_ = true;
  event->accept();
}

void TForm1::showEvent(QShowEvent* event) {
  // Centred on the screen the first time; after that the window stays where the user put it.
  if (!placed_) {
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
      // The available area leaves out the taskbar and need not start at 0: on a second screen
      // starting at 1920 and 1280 wide, a frame 730 wide goes to 1920 + 275 = 2195.
      const QRect available = screen->availableGeometry();
      move(available.left() + (available.width() - frameGeometry().width()) / 2,
           available.top() + (available.height() - frameGeometry().height()) / 2);
    }
  }
  QWidget::showEvent(event);
}

void TForm1::ShowProgress() {
  // The bar never gets an empty range, which would make it a busy indicator: a maximum of 0
  // shows an empty bar without a percentage.
  const int maximum = std::max(progressMaximum_, 1);
  ProgressBar1->setRange(0, maximum);
  // A progress bar ignores a value outside its range, so the position is clamped: 12 of 10 shows
  // as full. The members keep the unclamped numbers for the getters.
  ProgressBar1->setValue(progressMaximum_ > 0 ? std::clamp(progressPosition_, 0, maximum) : 0);
  ProgressBar1->setTextVisible(progressMaximum_ > 0);
}

int TForm1::RowCount() const {
  return LvItems->Count();
}

// The caption is the file's path just as AddFiles got it, so this gives the run the row's source,
// in UTF-8.
std::string TForm1::RowCaption(int row) const {
  return LvItems->At(row).caption.toStdString();
}

void TForm1::SetRowStatus(int row, const std::string& status) {
  LvItems->SetStatus(row, QString::fromStdString(status));
}

std::string TForm1::OutputFolderText() const {
  return edOutputDir->text().toStdString();
}

// Would be -1 with nothing selected; BuildControls selects the first preset.
int TForm1::PresetIndex() const {
  return ComboBox1->currentIndex();
}

// Redraws from both stored numbers, as SetProgressPosition does, so the run may set maximum and
// position in either order.
void TForm1::SetProgressMaximum(int maximum) {
  progressMaximum_ = maximum;
  ShowProgress();
}

void TForm1::SetProgressPosition(int position) {
  progressPosition_ = position;
  ShowProgress();
}

// There is no default case, so compilers that check enum switches can point out a button added to
// RunButton but not here.
void TForm1::SetButtonEnabled(RunButton button, bool enabled) {
  switch (button) {
    case RunButton::AddFiles:
      return btnAddFiles->setEnabled(enabled);
    case RunButton::Convert:
      return btnConvert->setEnabled(enabled);
    case RunButton::Remove:
      return btnRemove->setEnabled(enabled);
    case RunButton::ClearAll:
      return btnClearAll->setEnabled(enabled);
    case RunButton::Stop:
      return btnStop->setEnabled(enabled);
  }
}

// False without a dialog. The box is read at the moment of the call, so a change made during the
// batch still counts.
bool TForm1::PlaySoundWhenDone() const {
  return settingsDialog_ && settingsDialog_->CheckBox1->isChecked();
}

bool TForm1::ShutdownWhenDone() const {
  return settingsDialog_ && settingsDialog_->CheckBox2->isChecked();
}

// Runs what is pending and does not wait. Handlers run inside this call, so the rows, the buttons
// and terminated_ may differ afterwards.
void TForm1::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Handlers can run in here just as in ProcessMessages.
void TForm1::WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                           std::uint32_t milliseconds) {
  WaitForEventsOrHandles(handles, milliseconds);
}

std::string TForm1::ApplicationTitle() const {
  // The ui:: is needed: the bare name would find this member function.
  return ui::ApplicationTitle().toStdString();
}

void TForm1::ShowRefusal(const std::string& caption, const std::string& text) {
  desktop_.ShowRefusal(QString::fromStdString(caption), QString::fromStdString(text));
}

void TForm1::ShowError(const std::string& caption, const std::string& text) {
  desktop_.ShowError(QString::fromStdString(caption), QString::fromStdString(text));
}

}  // namespace tb::ui
