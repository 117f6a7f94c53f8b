// The main window without a batch: its start, the file list (Add, drops, Remove, Clear All), the
// output folder, the links, Settings and the close command.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/clickable_label.h"
#include "ui/file_list_model.h"
#include "ui/file_list_view.h"
#include "ui/links.h"
#include "ui/settings_store.h"
#include "util/file_names.h"

namespace tb::test {
namespace {

// Sets an environment variable for as long as it lives.
class ScopedVariable {
 public:
  // The old value is read in the initialiser list, before the body overwrites it. Only the pointer
  // to the name is kept, so the name must outlive the object, as a literal does.
  ScopedVariable(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedVariable() { qputenv(name_, old_); }

 private:
  const char* name_;
  QByteArray old_;
};

QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(PathToUtf8(path));
}

// A file of that size; its bytes are never written, so even gigabytes cost nothing.
QString FileOfSize(const std::filesystem::path& file, std::uintmax_t size) {
  // The file has to exist before resize_file can set its length.
  WriteFile(file, "");
  std::filesystem::resize_file(file, size);
  return Q(file);
}

// Adds to the window fixture the steps a user takes on the file list. The tests queue the answers
// of the faked dialogs first and then click, because the click itself asks for the answer.
class MainWindowTest : public WindowFixture {
 protected:
  // Sources in a folder of the test's own.
  QString Source(const std::string& name) { return QString::fromStdString(encoder.Source(name)); }
  void Add(const QStringList& files) {
    desktop.chosenFiles.push_back(files);
    Click(Form().btnAddFiles);
  }
  // Replaces the selection rather than adding to it. Rows are counted from 0, and the Rows flag
  // widens each single cell to its whole row.
  void SelectRows(const std::vector<int>& rows) {
    Form().Lv->clearSelection();
    for (int row : rows) {
      Form().Lv->selectionModel()->select(Form().LvItems->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // An index names a row's icon in the model's image list; it need not equal the row number once
  // rows have been removed.
  std::vector<int> ImageIndexes() {
    std::vector<int> indexes;
    for (int row = 0; row < Form().LvItems->Count(); ++row) {
      indexes.push_back(Form().LvItems->At(row).imageIndex);
    }
    return indexes;
  }
  // Drops the local paths on the list as a file manager would.
  void Drop(const QStringList& paths) {
    // The events only point to this data. It can live on the stack because sendEvent returns after
    // the event has been handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QWidget* target = Form().Lv->viewport();
    const QPoint at = target->rect().center();
    // Qt passes a drop on only to a widget that accepted the drag before it, so the enter event
    // has to come first. A list that refuses the drag gets no drop.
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
  // Equal minimum and maximum sizes mean that the user cannot resize the window.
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
  // Starts at 1 because each step checks the pair of a control and the one before it. The way from
  // the last control back to the first is not checked.
  for (std::size_t at = 1; at < order.size(); ++at) {
    EXPECT_EQ(NextTabStop(order[at - 1]), order[at])
        << "after " << order[at - 1]->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, AddSkipsListedPathsInAnyLetterCaseAndAppendsTheRestInTheDialogsOrder) {
  MakeWindows();
  const QString clip = Source("Clip.avi");
  Add({clip});
  const QString movie = Source("movie.MKV");
  const QString longer = Source("Clip.avi.mov");  // begins with a listed path: not the same
  const QString other = Source("other.webm");
  // Of these six, the two spellings of the listed clip and the second movie are skipped. The
  // repeated movie shows that a path added earlier in the same call counts as listed too.
  Add({movie, clip.toUpper(), longer, clip.toLower(), other, movie});

  EXPECT_EQ(Captions(), QStringList({clip, movie, longer, other}));
  EXPECT_EQ(Statuses(), QStringList(4, "Ready..."));
  // The icons run on without a gap, so a skipped path uses up no image.
  EXPECT_EQ(ImageIndexes(), std::vector<int>({0, 1, 2, 3}));
  EXPECT_EQ(Form().LvItems->At(1).sizeText, "18 bytes");  // "not really a video"
  EXPECT_FALSE(Form().LvItems->data(Form().LvItems->index(1, 0), Qt::DecorationRole).isNull());
}

TEST_F(MainWindowTest, CancellingTheFileDialogAddsNothing) {
  MakeWindows();
  Click(Form().btnAddFiles);  // no answer queued: cancelled
  EXPECT_EQ(Form().LvItems->Count(), 0);
  EXPECT_EQ(Form().LvItems->ImageCount(), 0);
}

// A unit gives way to the next only when the size exceeds 1024 of it: 1024 stays "1024 bytes",
// while 1025 becomes "1 KB". 1536 / 1024 gives "1.5 KB". Zero shows no digit at all, only "
// bytes". The sizes of 2 and 5 GiB lie beyond the signed and the unsigned 32-bit range, so a size
// cut to 32 bits would show up here.
TEST_F(MainWindowTest, SizeTextsFollowTheUnitsAndTheUsersDecimalSeparator) {
  MakeWindows();
  constexpr std::uintmax_t kGiB = 1ull << 30;
  const struct {
    std::uintmax_t size;
    const char* text;
  } cases[] = {
      {0, " bytes"},      {1, "1 bytes"},       {1024, "1024 bytes"}, {1025, "1 KB"},
      {1536, "1.5 KB"},   {1048576, "1024 KB"}, {1048577, "1 MB"},    {kGiB, "1024 MB"},
      {kGiB + 1, "1 GB"}, {2 * kGiB, "2 GB"},   {5 * kGiB, "5 GB"},
  };
  TempFolder files;
  QStringList paths;
  for (const auto& sample : cases) {
    paths << FileOfSize(files / ("size-" + std::to_string(sample.size)), sample.size);
  }
  // This file is never created. It still gets a row, with -1 as its size.
  paths << Q(files / "vanished.avi");
  Add(paths);
  // An ASSERT, since the loop below reads rows by index and must not run on a shorter list.
  ASSERT_EQ(Form().LvItems->Count(), static_cast<int>(std::size(cases)) + 1);
  for (std::size_t row = 0; row < std::size(cases); ++row) {
    EXPECT_EQ(Form().LvItems->At(static_cast<int>(row)).sizeText, cases[row].text)
        << cases[row].size << " bytes";
  }
  EXPECT_EQ(Form().LvItems->At(static_cast<int>(std::size(cases))).sizeText, "-1 bytes");

  // The default locale belongs to the whole process, so it is set back before the check, and a
  // failure cannot leave it German. The comma expected afterwards also shows that the text was
  // formed when the file was added.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Add({FileOfSize(files / "comma", 1536)});
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(Form().LvItems->At(Form().LvItems->Count() - 1).sizeText, "1,5 KB");
}

TEST_F(MainWindowTest, RemoveTakesOnlyTheSelectedRowsAndTheOthersKeepTheirOrderAndIcons) {
  MakeWindows();
  QStringList files;
  for (const char* name : {"1.avi", "2.avi", "3.avi", "4.avi", "5.avi"}) files << Source(name);
  Add(files);

  Click(Form().btnRemove);  // nothing selected
  EXPECT_EQ(Captions(), files);

  // Rows 1 and 3 are "2.avi" and "4.avi". The rest keep the icons 0, 2 and 4, and the image list
  // still holds all five: removing images would shift the indexes that the remaining rows use.
  SelectRows({1, 3});
  Click(Form().btnRemove);
  EXPECT_EQ(Captions(), QStringList({files[0], files[2], files[4]}));
  EXPECT_EQ(ImageIndexes(), std::vector<int>({0, 2, 4}));
  EXPECT_EQ(Form().LvItems->ImageCount(), 5);

  // A removed path can be added again.
  Add({files[1]});
  // Duplicates are judged by the rows now in the list, so the path is accepted again and goes to
  // the end.
  EXPECT_EQ(Captions().last(), files[1]);
}

TEST_F(MainWindowTest, ClearAllEmptiesTheListAndLaterFilesGetNewIcons) {
  MakeWindows();
  Click(Form().btnClearAll);  // an empty list stays empty
  Add({Source("a.avi"), Source("b.avi")});
  Click(Form().btnClearAll);
  EXPECT_EQ(Form().LvItems->Count(), 0);
  // Clearing drops the rows but not their two images, which is why the next file gets index 2 even
  // though its path was listed before.
  EXPECT_EQ(Form().LvItems->ImageCount(), 2);
  Add({Source("a.avi")});
  EXPECT_EQ(ImageIndexes(), std::vector<int>({2}));
}

TEST_F(MainWindowTest, DroppedFilesAreAddedAsByAddAndADroppedFolderAddsItsVideoFiles) {
  MakeWindows();
  const QString listed = Source("listed.avi");
  Add({listed});
  TempFolder folder;
  std::filesystem::create_directories(folder / "season" / "extras");
  // The names are written out of order and mixed with a text and a picture file, so that the
  // result below shows both the sorting and the choice by extension, in any letter case.
  for (const char* name : {"season/b.MKV", "season/a.mp4", "season/notes.txt",
                           "season/extras/c.ogv", "season/cover.jpg"}) {
    WriteFile(folder / name, "x");
  }
  const QString single = FileOfSize(folder / "single.mov", 2048);

  Drop({listed.toUpper(), single, Q(folder / "season")});
  // The upper-case spelling of the listed file adds nothing. The folder's own videos come in name
  // order, followed by the one in its subfolder.
  EXPECT_EQ(Captions(), QStringList({listed, single, Q(folder / "season" / "a.mp4"),
                                     Q(folder / "season" / "b.MKV"),
                                     Q(folder / "season" / "extras" / "c.ogv")}));
  EXPECT_EQ(Form().LvItems->At(1).sizeText, "2 KB");
  EXPECT_EQ(Form().LvItems->At(1).status, "Ready...");

  // While Add is disabled (a batch runs), nothing can be dropped.
  Form().btnAddFiles->setEnabled(false);
  Drop({Q(folder / "season" / "extras" / "d.avi")});
  // Still the five rows from before: the listed file, the single one and three from the folder.
  EXPECT_EQ(Form().LvItems->Count(), 5);
}

// Where the output folder comes from at start.
struct FolderAtStart {
  const char* name;
  // Whether the settings store holds a folder at all; the next field says whether that folder is
  // there on disk.
  bool stored;
  bool storedFolderExists;
  bool videosFolderExists;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the raw bytes.
void PrintTo(const FolderAtStart& sample, std::ostream* out) {
  *out << sample.name;
}

// Runs on the main window fixture once for each combination of stored folder and existing folders.
class OutputFolderAtStartTest : public MainWindowTest,
                                public testing::WithParamInterface<FolderAtStart> {};

TEST_P(OutputFolderAtStartTest, IsTheStoredFolderIfItExistsElseTheVideosFolderCreatedIfMissing) {
  const FolderAtStart& sample = GetParam();
  TempFolder home;
  // Has to be set before MakeWindows, because the window looks for the videos folder as it starts.
  // Declared after the temporary folder, it is restored before that folder is removed.
  ScopedVariable homeVariable("HOME", home.Path().string().c_str());
  const std::filesystem::path videos = home / "Videos";
  if (sample.videosFolderExists) std::filesystem::create_directories(videos);
  const std::string storedText = PathToUtf8(home / "picked") + "/";
  if (sample.storedFolderExists) std::filesystem::create_directories(home / "picked");
  if (sample.stored) store.SetText(ui::kOutputFolderValue, storedText);

  MakeWindows();
  // A stored folder counts only if it also exists; in the other cases the videos folder is
  // expected.
  const bool useStored = sample.stored && sample.storedFolderExists;
  EXPECT_EQ(Form().edOutputDir->text().toStdString(),
            useStored ? storedText : PathToUtf8(videos) + "/");
  // The videos folder may be created only when it is needed. For "StoredFolder" it is missing at
  // first and the stored one is used, so it must still be missing here.
  EXPECT_EQ(std::filesystem::is_directory(videos), sample.videosFolderExists || !useStored);
  EXPECT_TRUE(store.writes.empty());  // the stored text stays until the next pick
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFolderAtStartTest,
    testing::Values(FolderAtStart{"StoredFolder", true, true, false},
                    FolderAtStart{"StoredButMissing", true, false, true},
                    FolderAtStart{"StoredButMissingVideosCreated", true, false, false},
                    FolderAtStart{"NothingStoredVideosCreated", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AnErrorWhileSettingUpTheFolderIsShownAndTheWindowIsMadeAllTheSame) {
  // Set before the windows are made, since they read the store while being built.
  store.failReads = true;
  MakeWindows();
  // The settings dialog, made next, fails to load as well.
  EXPECT_EQ(desktop.errors,
            std::vector<QString>({"Tesselbrook: Failed to get data for 'edOutputDir'",
                                  "Tesselbrook: Failed to get data for 'CheckBox1'"}));
  // The failed read leaves the box empty; the videos folder does not step in.
  EXPECT_EQ(Form().edOutputDir->text(), "");
  EXPECT_TRUE(Form().isVisible());
}

TEST_F(MainWindowTest, PickingAFolderStoresItAtOnceWithADelimiterAndCancellingChangesNothing) {
  MakeWindows();
  const QString before = Form().edOutputDir->text();
  Click(Form().Button3);  // cancelled
  EXPECT_EQ(Form().edOutputDir->text(), before);
  EXPECT_TRUE(store.writes.empty());

  desktop.chosenFolders.push_back("/media/films");
  // The root already ends with a delimiter and must not get a second one, whereas "/media/films"
  // gains one.
  desktop.chosenFolders.push_back("/");
  Click(Form().Button3);
  EXPECT_EQ(Form().edOutputDir->text(), "/media/films/");
  Click(Form().Button3);
  EXPECT_EQ(Form().edOutputDir->text(), "/");
  // One write for each pick, made at the click and not when the window closes.
  EXPECT_EQ(store.writes, std::vector<std::string>({"edOutputDir=/media/films/", "edOutputDir=/"}));
  EXPECT_EQ(desktop.folderPickerTitles[0], "Select a folder");
}

TEST_F(MainWindowTest, APickedFolderIsShownAfterARestartButATypedOneIsNot) {
  // Through the real settings store, in the test program's own configuration folder.
  ui::SettingsStore realStore;
  TempFolder picked;
  TempFolder typed;
  desktop.chosenFolders.push_back(Q(picked.Path()));
  {
    // The inner scope destroys this window before the next one is built, so the second can know
    // the folder only from the store.
    ui::TForm1 form({desktop, realStore, system, endOfBatch, encoder.Paths()});
    form.show();
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    // Typing changes the box alone. Were it stored too, the restarted window would show this
    // folder instead of the picked one.
    form.edOutputDir->setText(Q(typed.Path()));
  }
  ui::TForm1 restarted({desktop, realStore, system, endOfBatch, encoder.Paths()});
  EXPECT_EQ(restarted.edOutputDir->text(), Q(picked.Path()) + "/");
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(MainWindowTest, AnErrorInAHandlerIsShownAndTheWindowGoesOn) {
  MakeWindows();
  // Only the write of this one value fails, so the window starts normally and the error arises in
  // the click's handler.
  store.failingWrites = {ui::kOutputFolderValue};
  desktop.chosenFolders.push_back("/media/films");
  Click(Form().Button3);
  EXPECT_EQ(Form().edOutputDir->text(), "/media/films/");  // the box keeps the pick
  // This text ends in "g" and gets a full stop. The store's message ends in an apostrophe,
  // character 39, which is below the full stop's 46, so it stays as it is.
  desktop.fileDialogFailure = "Cannot show the file dialog";
  Click(Form().btnAddFiles);
  // A full stop ends the text unless its last character already is one or lower.
  EXPECT_EQ(desktop.errors,
            std::vector<QString>({"Tesselbrook: Failed to set data for 'edOutputDir'",
                                  "Tesselbrook: Cannot show the file dialog."}));
  // With the failure taken away, the same button must work again, which shows that the error did
  // not break the window.
  desktop.fileDialogFailure.clear();
  Add({Source("a.avi")});
  EXPECT_EQ(Form().LvItems->Count(), 1);
}

TEST_F(MainWindowTest, OpenOpensAnExistingTypedFolderAndIgnoresAMissingOne) {
  MakeWindows();
  TempFolder typed;
  Form().edOutputDir->setText(Q(typed.Path()));
  Click(Form().Button4);
  Form().edOutputDir->setText(Q(typed / "missing"));
  Click(Form().Button4);
  // One entry after two clicks: the missing folder is neither opened nor created for the occasion,
  // and the typed text is passed on without an added delimiter.
  EXPECT_EQ(desktop.opened, std::vector<QString>({Q(typed.Path())}));
}

TEST_F(MainWindowTest, TheLinksOpenTheMakersPages) {
  MakeWindows();
  QTest::mouseClick(Form().Label1, Qt::LeftButton);
  QTest::mouseClick(Form().Image2, Qt::LeftButton);
  EXPECT_EQ(desktop.opened, std::vector<QString>({ui::kWebsiteAddress, ui::kSocialPageAddress}));
  EXPECT_EQ(Form().Label1->text(), ui::kWebsiteShortAddress);
  EXPECT_EQ(Form().Label1->toolTip(), "Visit our website");
  EXPECT_EQ(Form().Image2->toolTip(), "Follow us on Facebook");
}

TEST_F(MainWindowTest, SettingsShowsTheDialogModallyCentredOverTheWindow) {
  MakeWindows();
  Form().move(200, 100);
  bool wasModal = false;
  QPoint dialogAt;
  // The click on Settings returns only once the dialog is closed, so the checks are queued
  // beforehand and run in the dialog's own event loop. The captured locals are still alive then.
  QTimer::singleShot(0, [&] {
    wasModal = Settings().isVisible() && QApplication::activeModalWidget() == &Settings();
    dialogAt = Settings().pos();
    // Ends the modal loop; without this click the test would hang in the Click below.
    QTest::mouseClick(Settings().btnOK, Qt::LeftButton);
  });
  Click(Form().btnSettings);
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(Settings().isVisible());
  const QRect window = Form().frameGeometry();
  // The space that the title bar and borders take, counted for the dialog as well. Without a
  // frame, a window of 730 by 583 at (200, 100) puts the dialog at x = 200 + (730 - 524) / 2 = 303
  // and y = 100 + (583 - 240) / 2 = 271.
  const QSize frame = window.size() - Form().size();
  EXPECT_EQ(dialogAt.x(), window.left() + (window.width() - 524 - frame.width()) / 2);
  EXPECT_EQ(dialogAt.y(), window.top() + (window.height() - 240 - frame.height()) / 2);
}

TEST_F(MainWindowTest, ClosingTheWindowNotesTheCloseCommandButMinimisingDoesNot) {
  MakeWindows();
  // Minimising is tried first, while both flags are still unset; after the close they could no
  // longer show that it leaves them alone.
  Form().showMinimized();
  // Lets the window handle the change of state before the flags are read.
  QApplication::processEvents();
  EXPECT_FALSE(Form().Run().IsClosing);
  EXPECT_FALSE(Form().Terminated());
  Form().close();
  EXPECT_TRUE(Form().Run().IsClosing);
  EXPECT_TRUE(Form().Terminated());
}

}  // namespace
}  // namespace tb::test
