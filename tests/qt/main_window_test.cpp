// The main window without a batch, as Qt shows it: its start, and the wiring of the file list
// (Add, drops, Remove, Clear All), the output folder, the links, Settings and the close command to
// the window's rules (whose own tests are in tests/window).

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QXmlStreamReader>

#include "platform/file_names.h"
#include "platform/regional_settings.h"
#include "qt/clickable_label.h"
#include "qt/file_list_model.h"
#include "qt/file_list_view.h"
#include "settings/preferences.h"
#include "tests/qt/window_fixture.h"
#include "tests/support/temp_folder.h"
#include "window/links.h"

namespace tb::test {
namespace {

// Goes through UTF-8, so a name whose bytes are not UTF-8 does not survive it; the test for such
// names compares paths instead.
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(PathToUtf8(path));
}

// A file of that size; its bytes are never written, so even gigabytes cost nothing.
QString FileOfSize(const std::filesystem::path& file, std::uintmax_t size) {
  WriteFile(file, "");
  std::filesystem::resize_file(file, size);
  return Q(file);
}

// Adds the user's gestures to the fixture: choosing files, selecting rows and dropping. They act
// on Form(), so a test calls MakeWindows before it uses them.
class MainWindowTest : public WindowFixture {
 protected:
  // Sources in a folder of the test's own.
  QString Source(const std::string& name) { return QString::fromStdString(encoder.Source(name)); }
  void Add(const QStringList& files) {
    // The answer has to be queued before the click, because the click asks the faked desktop for
    // files. Each entry is the whole choice of one dialog.
    desktop.chosenFiles.push_back(files);
    Click(Form().btnAddFiles);
  }
  void SelectRows(const std::vector<int>& rows) {
    // Cleared first, so that the rows given are the whole selection afterwards.
    Form().Lv->clearSelection();
    for (int row : rows) {
      // Select adds to what is selected already, which allows rows that are not neighbours, such
      // as 1 and 3; Rows widens the one cell to its whole row.
      Form().Lv->selectionModel()->select(Form().LvItems->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  std::vector<int> ImageIndexes() {
    std::vector<int> indexes;
    for (int row = 0; row < Form().LvItems->Count(); ++row) {
      indexes.push_back(Form().LvItems->At(row).imageIndex);
    }
    return indexes;
  }
  // Drops the local paths on the list as a file manager would.
  void Drop(const QStringList& paths) {
    QList<QUrl> urls;
    // Starts from a QString, so it can only carry names that Qt can hold as text. Other names go
    // to DropUrls already encoded.
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    DropUrls(urls);
  }
  void DropUrls(const QList<QUrl>& urls) {
    // The events keep only a pointer to this object. It may live on the stack because sendEvent
    // returns after the event has been handled.
    QMimeData data;
    data.setUrls(urls);
    // In a scrolling view the viewport receives the mouse and drag events, not the view itself.
    QWidget* target = Form().Lv->viewport();
    const QPoint at = target->rect().center();
    // The enter event must come first: Qt passes a drop to the widget that accepted the enter, and
    // to none if it was refused.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
};

TEST_F(MainWindowTest, StartsWithAnEmptyListTheFirstPresetAndOnlyStopDisabled) {
  MakeWindows();
  EXPECT_EQ(Form().windowTitle(), "Tesselbrook v1.0");
  EXPECT_EQ(Form().size(), QSize(730, 583));
  // Equal limits mean that the user cannot resize the window.
  EXPECT_EQ(Form().minimumSize(), Form().maximumSize());
  EXPECT_EQ(Form().LvItems->Count(), 0);
  EXPECT_EQ(Form().ProgressBar1->value(), 0);
  EXPECT_FALSE(Form().ProgressBar1->isTextVisible());
  EXPECT_EQ(Form().ComboBox1->count(), 6);
  EXPECT_EQ(Form().ComboBox1->currentIndex(), 0);
  EXPECT_FALSE(Form().btnStop->isEnabled());
  for (QWidget* control : std::initializer_list<QWidget*>{
           Form().btnConvert, Form().btnAddFiles, Form().btnRemove, Form().btnClearAll,
           Form().Button3, Form().Button4, Form().btnSettings, Form().ComboBox1, Form().edOutputDir,
           Form().Lv}) {
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, TabMovesThroughTheControlsInTheWindowsOrder) {
  MakeWindows();
  const std::vector<QWidget*> order{Form().btnConvert, Form().Lv,          Form().btnAddFiles,
                                    Form().btnRemove,  Form().btnClearAll, Form().edOutputDir,
                                    Form().Button3,    Form().Button4,     Form().btnSettings,
                                    Form().ComboBox1};  // Stop is disabled, so Tab passes it by
  // Starts at 1 because each step compares a control with the one before it; the way from the last
  // back to the first is not checked.
  for (std::size_t at = 1; at < order.size(); ++at) {
    EXPECT_EQ(NextTabStop(order[at - 1]), order[at])
        << "after " << order[at - 1]->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, AddPutsTheChosenFilesInTheListWithIconSizeAndStatus) {
  MakeWindows();
  const QString clip = Source("Clip.avi");
  Add({clip});
  const QString movie = Source("movie.MKV");
  // The clip is in the list already and must be passed over, so two rows remain, in the order in
  // which they were first added.
  Add({movie, clip});

  EXPECT_EQ(Captions(), QStringList({clip, movie}));
  EXPECT_EQ(Statuses(), QStringList(2, "Ready..."));
  // Icons are numbered in the order of adding, and the file passed over has not used up a number.
  EXPECT_EQ(ImageIndexes(), std::vector<int>({0, 1}));
  EXPECT_EQ(Form().LvItems->At(1).sizeText, "18 bytes");  // "not really a video"
  EXPECT_FALSE(Form().LvItems->data(Form().LvItems->index(1, 0), Qt::DecorationRole).isNull());
}

TEST_F(MainWindowTest, SizesCarryTheUsersDecimalSeparatorWhateverTheCRuntimeSays) {
  // The application object has switched the C runtime to the user's number format, as at the
  // program's start: a comma in much of Europe.
  MakeWindows();
  TempFolder files;
  // 1536 / 1024 is 1.5, which needs the separator. Exactly 1024 is still shown in bytes, so the
  // change to KB comes above it.
  Add({FileOfSize(files / "a.avi", 1536), FileOfSize(files / "b.avi", 1024)});
  const QString separator = QString::fromStdString(platform::UserDecimalSeparator());
  EXPECT_EQ(Form().LvItems->At(0).sizeText, "1" + separator + "5 KB");
  EXPECT_EQ(Form().LvItems->At(1).sizeText, "1024 bytes");
}

TEST_F(MainWindowTest, ALongPathCanBeReadWholeInItsTooltip) {
  MakeWindows();
  // With 200 letters in its name the path is very unlikely to fit the column, which is when the
  // tooltip matters.
  const QString path = Source(std::string(200, 'x') + ".avi");
  Add({path});
  const QRect cell = Form().Lv->visualRect(Form().LvItems->index(0, 0));
  QWidget* viewport = Form().Lv->viewport();
  // Sent directly instead of hovering, so the test does not wait for the tooltip's delay. The
  // event carries the place both within the viewport and on the screen.
  QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
  QApplication::sendEvent(viewport, &help);
  EXPECT_EQ(QToolTip::text(), path);
  // The tooltip belongs to the application and not to the window, so it is put away before the
  // next test.
  QToolTip::hideText();
}

// The texts the widget draws, in drawing order, as a vector drawing of it records them.
QStringList DrawnTexts(QWidget& widget) {
  QBuffer svg;
  svg.open(QIODevice::WriteOnly);
  QSvgGenerator drawing;
  drawing.setOutputDevice(&svg);
  drawing.setSize(widget.size());
  // render() ends its painting before it returns, and the generator completes the document at that
  // point, so the buffer is whole when it is read below.
  widget.render(&drawing);
  svg.close();
  QStringList texts;
  QXmlStreamReader reader(svg.data());
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"text") {
      // Reads up to the element's end tag, so the loop goes on behind it.
      texts << reader.readElementText();
    }
  }
  return texts;
}

TEST_F(MainWindowTest, ALongPathLosesItsMiddleSoThatItsFileNameStaysInSight) {
  MakeWindows();
  Form().show();
  // Two folder names of 60 letters each make the path too long for the column, while the file
  // names at its end stay short.
  const std::string deep = "/" + std::string(60, 'd') + "/" + std::string(60, 'e') + "/";
  TempFolder files;
  std::filesystem::create_directories(files.Path().string() + deep);
  const QString first = FileOfSize(files.Path().string() + deep + "first take.avi", 1);
  const QString second = FileOfSize(files.Path().string() + deep + "second take.avi", 1);
  Add({first, second});
  QApplication::processEvents();

  QStringList shown;
  for (const QString& text : DrawnTexts(*Form().Lv->viewport())) {
    // U+2026 is the ellipsis that replaces the lost middle. It picks out the shortened paths from
    // the sizes and statuses that are drawn too.
    if (text.contains(QChar(0x2026))) shown << text;
  }
  // An assertion that ends the test, because the loop below indexes shown by row.
  ASSERT_EQ(shown.size(), 2) << DrawnTexts(*Form().Lv->viewport()).join('|').toStdString();
  const int column = Form().Lv->columnWidth(qt::FileListModel::kFileColumn);
  for (int row = 0; row < 2; ++row) {
    const QString& full = row == 0 ? first : second;
    // From the last slash on, the text must be kept whole: "/first take.avi" in row 0.
    EXPECT_TRUE(shown[row].endsWith(full.mid(full.lastIndexOf('/')))) << shown[row].toStdString();
    EXPECT_TRUE(shown[row].startsWith(full.left(5))) << shown[row].toStdString();
    // Measured in the list's own font, so the shortened text really fits instead of being cut off
    // again.
    EXPECT_LT(Form().Lv->fontMetrics().horizontalAdvance(shown[row]), column);
  }
  // The size and status columns are drawn whole.
  EXPECT_TRUE(DrawnTexts(*Form().Lv->viewport()).contains("Ready..."));
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedRowsOnlyWhileRemoveIsEnabledAndCtrlASelectsAll) {
  MakeWindows();
  QStringList files;
  for (const char* name : {"1.avi", "2.avi", "3.avi", "4.avi"}) files << Source(name);
  Add(files);
  // Rows 1 and 2 are 2.avi and 3.avi, so the first and the fourth file remain.
  SelectRows({1, 2});
  QTest::keyClick(Form().Lv, Qt::Key_Delete);
  EXPECT_EQ(Captions(), QStringList({files[0], files[3]}));

  QTest::keyClick(Form().Lv, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Form().Lv->SelectedRows(), std::vector<int>({0, 1}));
  // While a batch holds the list, Delete does nothing.
  Form().Logic().SetButtonEnabled(RunButton::Remove, false);
  // Both rows are still selected, so the disabled button is all that stops the key. The same key
  // empties the list once the button is enabled again.
  QTest::keyClick(Form().Lv, Qt::Key_Delete);
  EXPECT_EQ(Form().LvItems->Count(), 2);
  Form().Logic().SetButtonEnabled(RunButton::Remove, true);
  QTest::keyClick(Form().Lv, Qt::Key_Delete);
  EXPECT_EQ(Form().LvItems->Count(), 0);
}

TEST_F(MainWindowTest, RemoveTakesTheRowsSelectedInTheListAndTheOthersKeepTheirIcons) {
  MakeWindows();
  QStringList files;
  for (const char* name : {"1.avi", "2.avi", "3.avi", "4.avi", "5.avi"}) files << Source(name);
  Add(files);
  // Two rows that are not neighbours: once row 1 is gone, the old row 3 stands at 2, so removing
  // by stale numbers would take the wrong file.
  SelectRows({1, 3});
  Click(Form().btnRemove);
  EXPECT_EQ(Captions(), QStringList({files[0], files[2], files[4]}));
  EXPECT_EQ(ImageIndexes(), std::vector<int>({0, 2, 4}));
  // Removing rows leaves their images in place. The numbers kept by the other rows, 0, 2 and 4,
  // would otherwise point to the wrong icons.
  EXPECT_EQ(Form().LvItems->ImageCount(), 5);
}

TEST_F(MainWindowTest, ClearAllEmptiesTheListAndLaterFilesGetNewIcons) {
  MakeWindows();
  Add({Source("a.avi"), Source("b.avi")});
  Click(Form().btnClearAll);
  EXPECT_EQ(Form().LvItems->Count(), 0);
  EXPECT_EQ(Form().LvItems->ImageCount(), 2);
  Add({Source("a.avi")});
  // The two images from before the clearing still count, so the next number is 2, even though
  // a.avi had 0 the first time.
  EXPECT_EQ(ImageIndexes(), std::vector<int>({2}));
  EXPECT_FALSE(Form().LvItems->data(Form().LvItems->index(0, 0), Qt::DecorationRole).isNull());
}

TEST_F(MainWindowTest, DroppedVideoFilesAndFoldersAreAddedAndOtherFilesAreNot) {
  MakeWindows();
  const QString listed = Source("listed.avi");
  Add({listed});
  TempFolder folder;
  std::filesystem::create_directories(folder / "season" / "extras");
  // The names mix upper and lower case, a subfolder and files that are no videos; b.MKV is written
  // before a.mp4, so the order in the list cannot come from the order of creation.
  for (const char* name : {"season/b.MKV", "season/a.mp4", "season/notes.txt",
                           "season/extras/c.ogv", "season/cover.jpg", "notes.txt"}) {
    WriteFile(folder / name, "x");
  }
  const QString single = FileOfSize(folder / "single.mov", 2048);

  Drop({Q(folder / "notes.txt")});
  EXPECT_EQ(Captions(), QStringList({listed}));
  Drop({listed, Q(folder / "notes.txt"), single, Q(folder / "season")});
  // One listed before, one dropped by itself and three from the folder make five. The file already
  // listed is not repeated, and the folder's own files come before those of its subfolder.
  EXPECT_EQ(Captions(), QStringList({listed, single, Q(folder / "season" / "a.mp4"),
                                     Q(folder / "season" / "b.MKV"),
                                     Q(folder / "season" / "extras" / "c.ogv")}));
  EXPECT_EQ(Form().LvItems->At(1).sizeText, "2 KB");
  EXPECT_EQ(Form().LvItems->At(1).status, "Ready...");

  // While Add is disabled (a batch runs), nothing can be dropped.
  Form().Logic().SetButtonEnabled(RunButton::AddFiles, false);
  Drop({Q(folder / "season" / "extras" / "d.avi")});
  EXPECT_EQ(Form().LvItems->Count(), 5);
}

TEST_F(MainWindowTest, DroppedNamesThatDifferOnlyInLetterCaseAreTwoFiles) {
  MakeWindows();
  TempFolder folder;
  const QString upper = FileOfSize(folder / "CLIP_A.mp4", 1);
  const QString lower = FileOfSize(folder / "clip_a.mp4", 2);
  // The third entry repeats the first exactly and is passed over; the second differs in case alone
  // and is kept.
  Drop({upper, lower, upper});
  EXPECT_EQ(Captions(), QStringList({upper, lower}));
}

TEST_F(MainWindowTest, NamesThatAreNotUtf8KeepTheirBytesFromTheDropToTheRun) {
  MakeWindows();
  TempFolder folder;
  // The byte E9 followed by a dot is not valid UTF-8. The escape ends at the dot; a letter from a
  // to f in that place would be read as part of it.
  const std::string name = "caf\xe9.avi";  // Latin-1, as an old archive may have it
  WriteFile(folder / name, "abc");
  // Built from encoded bytes, since QUrl keeps "%E9" as it stands, while a detour through QString
  // would lose the byte.
  DropUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(folder.Path().string()) +
                              "/caf%E9.avi")});
  ASSERT_EQ(Form().LvItems->Count(), 1);
  // Compares the path that the run will use, not the caption, which cannot show this byte
  // faithfully.
  EXPECT_EQ(Form().Logic().Rows().At(0).source, folder / name);
  EXPECT_EQ(Form().LvItems->At(0).sizeText, "3 bytes");

  // The output folder's text keeps its bytes as well, until the user changes it.
  const std::string output = (folder.Path() / "caf\xe9").string() + "/";
  Form().SetOutputFolderText(output);
  EXPECT_EQ(Form().OutputFolderText(), output);
  // An edit replaces the remembered bytes, so from here on the text in the box is what counts.
  Form().edOutputDir->setText("/typed/");
  EXPECT_EQ(Form().OutputFolderText(), "/typed/");
}

TEST_F(MainWindowTest, APickedFolderIsShownAfterARestartButATypedOneIsNot) {
  // Through the real settings store, in the test program's own configuration folder.
  settings::Preferences realStore;
  TempFolder picked;
  TempFolder typed;
  desktop.chosenFolders.push_back(Q(picked.Path()));
  {
    // This block ends the first window before the second is made, as a restart would; only the
    // store lives on between them.
    qt::MainWindow form(
        {desktop, realStore, system, endOfBatch, {encoder.Paths(), encoder.SoundFile()}});
    form.show();
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    // Typed after the pick, so a window that stored whatever the box held last would bring back
    // this folder instead.
    form.edOutputDir->setText(Q(typed.Path()));
  }
  qt::MainWindow restarted(
      {desktop, realStore, system, endOfBatch, {encoder.Paths(), encoder.SoundFile()}});
  // The picked folder is shown with a slash added at its end.
  EXPECT_EQ(restarted.edOutputDir->text(), Q(picked.Path()) + "/");
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(MainWindowTest, OpenOpensTheTypedFolderAndSaysSoWhenNoFileManagerCanBeStarted) {
  MakeWindows();
  TempFolder typed;
  Form().edOutputDir->setText(Q(typed.Path()));
  Click(Form().Button4);
  EXPECT_EQ(desktop.opened, std::vector<QString>({Q(typed.Path())}));
  // From here the fake refuses to open anything, so the same click must end in an error box that
  // names the folder.
  desktop.shellOpens = false;
  Click(Form().Button4);
  EXPECT_EQ(desktop.errors,
            std::vector<QString>({"Tesselbrook: Cannot open the folder \"" + Q(typed.Path()) +
                                  "\": no file manager could be started."}));
}

TEST_F(MainWindowTest, TheLinksOpenTheMakersPages) {
  MakeWindows();
  QTest::mouseClick(Form().Label1, Qt::LeftButton);
  QTest::mouseClick(Form().Image2, Qt::LeftButton);
  EXPECT_EQ(desktop.opened,
            std::vector<QString>({window::kWebsiteAddress, window::kSocialPageAddress}));
  EXPECT_EQ(Form().Label1->text(), window::kWebsiteShortAddress);
  EXPECT_EQ(Form().Label1->toolTip(), "Visit our website");
  EXPECT_EQ(Form().Image2->toolTip(), "Follow us on Facebook");
}

TEST_F(MainWindowTest, SettingsShowsTheDialogModallyCentredOverTheWindow) {
  MakeWindows();
  Form().move(200, 100);
  bool wasModal = false;
  QPoint dialogAt;
  // Set up before the click, because the click does not return while the modal dialog is open. The
  // timer fires inside the dialog's own event loop, and its click on OK is what lets the test go
  // on.
  QTimer::singleShot(0, [&] {
    wasModal = Settings().isVisible() && QApplication::activeModalWidget() == &Settings();
    dialogAt = Settings().pos();
    QTest::mouseClick(Settings().btnOK, Qt::LeftButton);
  });
  Click(Form().btnSettings);
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(Settings().isVisible());
  const QRect window = Form().frameGeometry();
  // What the window's border adds to its inner size; the dialog is taken to have the same border.
  const QSize frame = window.size() - Form().size();
  // Without a border and with the window at 200, 100, this gives 200 + (730 - 524) / 2 = 303
  // across and 100 + (583 - 263) / 2 = 260 down.
  EXPECT_EQ(dialogAt.x(), window.left() + (window.width() - 524 - frame.width()) / 2);
  EXPECT_EQ(dialogAt.y(), window.top() + (window.height() - 263 - frame.height()) / 2);
}

TEST_F(MainWindowTest, ClosingTheWindowNotesTheCloseCommandButMinimisingDoesNot) {
  MakeWindows();
  Form().showMinimized();
  // Lets the change of state reach the window before the checks, so that a wrong reaction to
  // minimising would show.
  QApplication::processEvents();
  EXPECT_FALSE(Form().Logic().CloseCame());
  EXPECT_FALSE(Form().Logic().Closed());
  Form().close();
  EXPECT_TRUE(Form().Logic().CloseCame());
  // With no batch running the command is noted and the window closed at once, so both flags are
  // set here.
  EXPECT_TRUE(Form().Logic().Closed());
}

}  // namespace
}  // namespace tb::test
