// The Windows main window without a batch: its controls as designed, and the wiring of the file
// list (Add, drops, Remove, Clear All), the output folder, the links, Settings and the close
// command to the window's rules (whose own tests are in tests/window).

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/regional_settings.h"
#include "settings/preferences.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_fixture.h"
#include "win32/message_loop.h"
#include "win32/open_files_hand_off.h"
#include "win32/wide_text.h"
#include "window/links.h"

namespace tb::test {
namespace {

using win32::DesignRect;

// Asks the control for its font with WM_GETFONT and copies the font's description out. If the
// control reports no font, GetObjectW fails and the structure stays all zero, so the caller
// compares against an empty face name instead of garbage.
LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// A file of that size; its bytes are never written, so even gigabytes cost nothing.
std::string FileOfSize(const std::filesystem::path& file, std::uintmax_t size) {
  // The file has to exist first, because resize_file fails on a path that is not there.
  WriteFile(file, "");
  std::filesystem::resize_file(file, size);
  return PathToUtf8(file);
}

// GoogleTest builds a fresh fixture for each test, so SetUp gives each one newly made windows, and
// rows, selections or disabled buttons do not carry over.
class MainWindowTest : public Win32Fixture {
 protected:
  void SetUp() override { MakeWindows(); }
  std::string Source(const std::string& name) { return encoder.Source(name); }
  // A key pressed on the list as the keyboard sends it, with a modifier held down if given.
  void PressKey(WORD key, BYTE modifier = 0) {
    // A sent message does not pass through the keyboard queue, so the modifier has to be written
    // into this thread's key table, where GetKeyState looks for it. The table is put back
    // afterwards, or Ctrl would still count as held for later keys.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE before = modifier ? keys[modifier] : 0;
    // The high bit of a key's entry marks it as down.
    if (modifier) keys[modifier] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(Form().Lv, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 are set, as in a real release: the key was down before and is now going up.
    // The low 1 is the repeat count.
    SendMessageW(Form().Lv, WM_KEYUP, key, 0xC0000001);
    if (modifier) keys[modifier] = before;
    SetKeyboardState(keys);
  }
  // What the list's tooltip shows over the row, as the list asks the window for it.
  std::string RowTooltip(int row) {
    // Starts as all zeros, so a window that writes nothing yields an empty string.
    wchar_t text[INFOTIPSIZE] = {};
    NMLVGETINFOTIPW tip{};
    tip.hdr = {Form().Lv, static_cast<UINT_PTR>(GetDlgCtrlID(Form().Lv)), LVN_GETINFOTIPW};
    tip.pszText = text;
    tip.cchTextMax = INFOTIPSIZE;
    tip.iItem = row;
    // The notification goes straight to the main window, so no pointer has to rest on the row. The
    // window writes its answer into the buffer during the call.
    SendMessageW(Form().Handle(), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
    return win32::Narrow(text);
  }
};

TEST_F(MainWindowTest, StartsAsDesignedWithAnEmptyListTheFirstPresetAndOnlyStopDisabled) {
  const HWND form = Form().Handle();
  EXPECT_EQ(TextOf(form), "Tesselbrook v1.0");
  RECT client;
  // The client area is measured, so the result does not depend on the width of the borders or the
  // height of the caption.
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 730);
  EXPECT_EQ(client.bottom, 583);
  EXPECT_NE(GetClassLongPtrW(form, GCLP_HICON), 0);
  EXPECT_NE(GetClassLongPtrW(form, GCLP_HICONSM), 0);
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  // The mask holds four styles and the expected value only two, so this also proves that the
  // window has no maximise box and no sizing border.
  EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
            WS_SYSMENU | WS_MINIMIZEBOX);

  struct Control {
    const char* name;
    HWND control;
    DesignRect place;
    std::string text;
    std::string hint;
  };
  const Control controls[] = {
      {"Image1", Form().Image1, {0, 0, 730, 80}, "", ""},
      {"Label1",
       Form().Label1,
       {568, 27, 124, 13},
       window::kWebsiteShortAddress,
       "Visit our website"},
      {"Image2", Form().Image2, {485, 23, 61, 24}, "", "Follow us on Facebook"},
      {"Bevel1", Form().Bevel1, {0, 80, 730, 2}, "", ""},
      {"Bevel2", Form().Bevel2, {0, 322, 734, 2}, "", ""},
      {"Label2", Form().Label2, {16, 339, 137, 13}, "Save video files in this folder:", ""},
      {"Bevel3", Form().Bevel3, {0, 407, 734, 2}, "", ""},
      {"Label3", Form().Label3, {16, 421, 140, 13}, "Video conversion parameters:", ""},
      {"Bevel4", Form().Bevel4, {0, 482, 734, 2}, "", ""},
      {"Label4",
       Form().Label4,
       {85, 53, 324, 13},
       "Convert video files to Sony Playstation compatible format",
       ""},
      {"Image3", Form().Image3, {14, 10, 57, 50}, "", ""},
      {"btnConvert", Form().btnConvert, {16, 540, 136, 28}, "Convert", ""},
      {"ProgressBar1", Form().ProgressBar1, {16, 499, 697, 28}, "", ""},
      {"Lv", Form().Lv, {16, 99, 697, 161}, "", ""},
      {"btnAddFiles", Form().btnAddFiles, {16, 275, 136, 28}, "Add", "Add new files"},
      {"btnStop", Form().btnStop, {160, 540, 136, 28}, "Stop", ""},
      {"btnRemove", Form().btnRemove, {160, 275, 136, 28}, "Remove", "Remove selected items"},
      {"btnClearAll", Form().btnClearAll, {304, 275, 136, 28}, "Clear All", "Clear all items"},
      {"edOutputDir", Form().edOutputDir, {16, 361, 516, 28}, "", ""},
      {"Button3", Form().Button3, {538, 361, 33, 28}, "...", ""},
      {"Button4", Form().Button4, {576, 361, 136, 28}, "Open", ""},
      {"btnSettings", Form().btnSettings, {577, 540, 136, 28}, "Settings", ""},
      {"ComboBox1", Form().ComboBox1, {16, 442, 697, 21}, "", ""},
  };
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    DesignRect place = PlaceOf(control.control);
    // A label may be wider than designed where its text needs the room.
    if (control.name[0] == 'L' && control.name[1] == 'a') {
      // The real width only has to reach the design's. It is then replaced by the designed one, so
      // the full comparison below still checks left, top and height: a Label3 of 150 passes
      // against 140 and is compared as 140.
      EXPECT_GE(place.width, control.place.width);
      place.width = control.place.width;
    }
    EXPECT_EQ(place, control.place);
    // These two have no text in the table. The folder depends on the user and is checked at the
    // end of the test, and the preset is checked there by its index.
    if (control.control != Form().edOutputDir && control.control != Form().ComboBox1) {
      EXPECT_EQ(TextOf(control.control), control.text);
    }
    EXPECT_EQ(win32::Narrow(Form().HintOf(control.control)), control.hint);
    // One comparison covers both cases: Stop must be disabled and every other control enabled.
    EXPECT_EQ(IsWindowEnabled(control.control) != 0, control.control != Form().btnStop);
    const LOGFONTW font = FontOf(control.control);
    // Pictures and lines show no text.
    if (std::string(control.name).starts_with("Image") ||
        std::string(control.name).starts_with("Bevel")) {
      continue;
    }
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    // A negative height gives the size of the characters without the internal leading. At 96 dpi,
    // 8 points are 8 * 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(font.lfHeight, -11);
    const bool bold = control.control == Form().btnConvert || control.control == Form().Label1 ||
                      control.control == Form().Label4;
    EXPECT_EQ(font.lfWeight, bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(font.lfUnderline != 0, control.control == Form().Label1);
  }

  // The list: report view, several rows selectable, no editing in place, grid lines, whole rows.
  const LONG_PTR listStyle = GetWindowLongPtrW(Form().Lv, GWL_STYLE);
  // The view types are values of one field, not separate flags, so the field is masked out before
  // it is compared.
  EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(listStyle & (LVS_SINGLESEL | LVS_EDITLABELS), 0);
  const LRESULT extended = SendMessageW(Form().Lv, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  EXPECT_EQ(extended & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
            LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  int column = 0;
  // The three widths add up to 693 of the list's 697 pixels.
  for (int width : {420, 110, 163}) {
    EXPECT_EQ(SendMessageW(Form().Lv, LVM_GETCOLUMNWIDTH, column++, 0), width);
  }
  EXPECT_EQ(SendMessageW(Form().Lv, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(Form().ProgressBar1, PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(SendMessageW(Form().ComboBox1, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(SendMessageW(Form().ComboBox1, CB_GETCURSEL, 0, 0), 0);
  // No stored folder: the user's videos folder, with its delimiter.
  EXPECT_EQ(TextOf(Form().edOutputDir), PathToUtf8(platform::VideosFolder()));
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(MainWindowTest, TheControlsAreThoseOfVersion6OfTheCommonControls) {
  // As the manifest asks: the side-by-side assembly of version 6, not the system folder's copy.
  wchar_t file[MAX_PATH] = {};
  // Asks for the path of the copy this process has loaded. If none were loaded, the null handle
  // would give the program's own path, and the searches below would fail.
  GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), file, MAX_PATH);
  std::wstring name = file;
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  EXPECT_NE(name.find(L"common-controls"), std::wstring::npos) << win32::Narrow(name);
  EXPECT_NE(name.find(L"_6.0."), std::wstring::npos) << win32::Narrow(name);
}

TEST_F(MainWindowTest, TabMovesThroughTheControlsInTheWindowsOrder) {
  // Stop is disabled, so Tab passes it by; the progress bar takes no focus.
  const std::vector<HWND> order{Form().btnConvert, Form().Lv,          Form().btnAddFiles,
                                Form().btnRemove,  Form().btnClearAll, Form().edOutputDir,
                                Form().Button3,    Form().Button4,     Form().btnSettings,
                                Form().ComboBox1,  Form().btnConvert};
  // The list starts and ends with Convert, so its eleven entries make ten steps, the last of which
  // checks that Tab wraps round from the preset box.
  for (std::size_t at = 1; at < order.size(); ++at) {
    EXPECT_EQ(GetNextDlgTabItem(Form().Handle(), order[at - 1], FALSE), order[at])
        << "after control " << at - 1;
  }
}

TEST_F(MainWindowTest, AddListsEachNewFileOnceWithItsIconSizeAndStatus) {
  const std::string clip = Source("Clip.avi");
  Add({clip});
  const std::string movie = Source("movie.MKV");
  // The same path in other letters is the same file on Windows.
  std::string shouted = clip;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold in a path with non-ASCII bytes.
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // One call mixes a new file with two spellings of a listed one, so duplicates must be dropped
  // one by one without refusing the rest.
  Add({movie, shouted, clip});
  TempFolder sizes;
  // These sizes lie on both sides of the change of unit: 1536 / 1024 is shown as 1.5 KB, while
  // exactly 1024 is still shown in bytes.
  Add({FileOfSize(sizes / "a.avi", 1536), FileOfSize(sizes / "b.avi", 1024)});

  EXPECT_EQ(Column(0), (std::vector<std::string>{clip, movie, PathToUtf8(sizes / "a.avi"),
                                                 PathToUtf8(sizes / "b.avi")}));
  // The size is written with the user's own decimal separator, so the expected text is built from
  // it and the test passes under any regional setting.
  const std::string separator = platform::UserDecimalSeparator();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"18 bytes", "18 bytes", "1" + separator + "5 KB",
                                                 "1024 bytes"}));
  EXPECT_EQ(Column(2), std::vector<std::string>(4, "Ready..."));
  EXPECT_EQ(ImageIndexes(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ImageCount(), 4);
}

TEST_F(MainWindowTest, RemoveTakesTheSelectedRowsAndClearAllTheRestWhileTheIconsOnlyGrow) {
  std::vector<std::string> files;
  for (const char* name : {"1.avi", "2.avi", "3.avi", "4.avi", "5.avi"}) {
    files.push_back(Source(name));
  }
  Add(files);
  // With nothing selected, Remove must leave the list as it is.
  SelectRows({});
  Click(Form().btnRemove);
  EXPECT_EQ(Column(0), files);

  SelectRows({1, 3});
  Click(Form().btnRemove);
  EXPECT_EQ(Column(0), (std::vector<std::string>{files[0], files[2], files[4]}));
  // The remaining rows keep the icon numbers they were given. Taking images out of the list would
  // shift the later ones and give these rows the wrong pictures.
  EXPECT_EQ(ImageIndexes(), (std::vector<int>{0, 2, 4}));

  Click(Form().btnClearAll);
  EXPECT_TRUE(Column(0).empty());
  EXPECT_EQ(ImageCount(), 5);
  // The file had icon 0 before, yet it gets the next free number, 5, because Clear All emptied the
  // rows and not the images.
  Add({files[0]});
  EXPECT_EQ(ImageIndexes(), std::vector<int>{5});
}

TEST_F(MainWindowTest, ALongPathLosesItsMiddleSoThatItsFileNameStaysInSight) {
  TempFolder files;
  // Two folder names of 50 letters each make the path too wide for the 420-pixel column. The two
  // files in it differ only in their names, which is the part that must stay visible.
  const std::filesystem::path deep = files / std::string(50, 'd') / std::string(50, 'e');
  std::filesystem::create_directories(deep);
  const std::string first = FileOfSize(deep / "first take.avi", 1);
  const std::string second = FileOfSize(deep / "second take.avi", 1);
  const std::string shortOne = Source("short.avi");
  Add({first, second, shortOne});

  const std::vector<std::string> shown = Column(0);
  ASSERT_EQ(shown.size(), 3u);
  const HDC dc = GetDC(Form().Lv);
  // A new device context has the system font selected, so the list's own font must be selected or
  // the measured widths would be wrong.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Form().Lv, WM_GETFONT, 0, 0)));
  for (int row = 0; row < 2; ++row) {
    const std::string& full = row == 0 ? first : second;
    const std::string& text = shown[static_cast<std::size_t>(row)];
    // What must survive is the first three characters, the dots for what was left out, and
    // everything from the last backslash on.
    EXPECT_TRUE(text.starts_with(full.substr(0, 3)) && text.find("...") != std::string::npos &&
                text.ends_with(full.substr(full.rfind('\\'))))
        << text;
    // The message reads its question from the rectangle it fills: left says which part is wanted,
    // top which subitem, here 0 for the File column.
    RECT label{LVIR_LABEL, 0, 0, 0};
    SendMessageW(Form().Lv, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&label));
    const std::wstring wide = win32::Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    EXPECT_LT(size.cx, label.right - label.left) << text;
  }
  ReleaseDC(Form().Lv, dc);
  EXPECT_EQ(shown[2], shortOne);
  // The rules and the tooltip keep the whole path.
  EXPECT_EQ(Form().Logic().Rows().At(0).source, Utf8ToPath(first));
  EXPECT_EQ(RowTooltip(0), first);
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedRowsOnlyWhileRemoveIsEnabledAndCtrlASelectsAll) {
  std::vector<std::string> files;
  for (const char* name : {"1.avi", "2.avi", "3.avi", "4.avi"}) files.push_back(Source(name));
  Add(files);
  SelectRows({1, 2});
  PressKey(VK_DELETE);
  EXPECT_EQ(Column(0), (std::vector<std::string>{files[0], files[3]}));

  // The key messages are sent directly, without TranslateMessage, so no WM_CHAR follows that could
  // start the list's own search by typed letter.
  PressKey('A');
  EXPECT_EQ(Form().SelectedRows(), std::vector<int>{}) << "A without Ctrl selects nothing";
  PressKey('A', VK_CONTROL);
  EXPECT_EQ(Form().SelectedRows(), (std::vector<int>{0, 1}));
  // While a batch holds the list, Delete does nothing.
  Form().Logic().SetButtonEnabled(RunButton::Remove, false);
  // Both rows are still selected from Ctrl+A, so the state of the Remove button is the only
  // difference between this press and the one that empties the list.
  PressKey(VK_DELETE);
  EXPECT_EQ(Column(0).size(), 2u);
  Form().Logic().SetButtonEnabled(RunButton::Remove, true);
  PressKey(VK_DELETE);
  EXPECT_TRUE(Column(0).empty());
}

TEST_F(MainWindowTest, ARowsInfoTipIsItsWholeTextCutOnlyToTheAskersRoom) {
  const std::string path = Source(std::string(120, 'x') + ".avi");
  Add({path});
  EXPECT_EQ(RowTooltip(0), path);
  // A smaller room gets the start of the text, ended within it; nothing after it is touched.
  wchar_t room[16];
  // The filler shows whether anything is written past the room that was offered.
  std::fill(std::begin(room), std::end(room), L'#');
  NMLVGETINFOTIPW tip{};
  tip.hdr = {Form().Lv, static_cast<UINT_PTR>(GetDlgCtrlID(Form().Lv)), LVN_GETINFOTIPW};
  tip.pszText = room;
  // The room counts the terminating null, so 8 leaves space for 7 characters. The text must end at
  // room[7], and room[8] must still hold the filler.
  tip.cchTextMax = 8;
  SendMessageW(Form().Handle(), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  EXPECT_EQ(std::wstring(room), win32::Wide(path.substr(0, 7)));
  EXPECT_EQ(room[8], L'#');
  // A row that is not there leaves the text alone.
  room[0] = L'\0';
  // There is only one row, so index 5 names none.
  tip.iItem = 5;
  SendMessageW(Form().Handle(), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  EXPECT_EQ(room[0], L'\0');
}

TEST_F(MainWindowTest, DroppedVideoFilesAndFoldersAreAddedButNotWhileABatchHoldsAdd) {
  const std::string listed = Source("listed.avi");
  Add({listed});
  TempFolder folder;
  std::filesystem::create_directories(folder / "season" / "extras");
  for (const char* name :
       {"season/b.MKV", "season/a.mp4", "season/notes.txt", "season/extras/c.ogv", "notes.txt"}) {
    WriteFile(folder / name, "x");
  }
  const std::string single = FileOfSize(folder / "single.mov", 2048);

  // Four kinds of entry in one drop: a file already listed, a file that is no video, a new video,
  // and a folder that is searched to its depths.
  Drop({listed, PathToUtf8(folder / "notes.txt"), single, PathToUtf8(folder / "season")});
  // The folder's files come in name order, a.mp4 before b.MKV although they were created the other
  // way round, and the subfolder's file follows them.
  EXPECT_EQ(Column(0),
            (std::vector<std::string>{listed, single, PathToUtf8(folder / "season" / "a.mp4"),
                                      PathToUtf8(folder / "season" / "b.MKV"),
                                      PathToUtf8(folder / "season" / "extras" / "c.ogv")}));
  // A whole number of kilobytes has no decimal part: 2048 / 1024 is shown as 2 KB, not 2.0 KB.
  EXPECT_EQ(Column(1)[1], "2 KB");
  EXPECT_EQ(Column(2)[1], "Ready...");
  // This style is what tells the shell that the window accepts dropped files, so the pointer shows
  // it before the button is released.
  EXPECT_NE(GetWindowLongPtrW(Form().Lv, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

  // While Add is disabled (a batch runs), the list takes no drop.
  Form().Logic().SetButtonEnabled(RunButton::AddFiles, false);
  EXPECT_EQ(GetWindowLongPtrW(Form().Lv, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  Drop({PathToUtf8(folder / "season" / "extras" / "c.ogv"), Source("late.avi")});
  EXPECT_EQ(Column(0).size(), 5u);
}

TEST_F(MainWindowTest, APickedFolderIsShownAndStoredAtOnceButACancelledOrTypedOneIsNot) {
  TempFolder picked;
  // Only one folder is queued, so the second click on the button below gets none, as when the user
  // cancels.
  desktop.chosenFolders.push_back(PathToUtf8(picked.Path()));
  Click(Form().Button3);
  const std::string shown = PathToUtf8(picked.Path()) + "\\";
  EXPECT_EQ(TextOf(Form().edOutputDir), shown);
  // The store has exactly one write right after the click, so the folder does not wait for the
  // window to close.
  EXPECT_EQ(store.writes, std::vector<std::string>{"edOutputDir=" + shown});
  EXPECT_EQ(desktop.folderPickerTitles, std::vector<std::string>{"Select a folder"});

  Click(Form().Button3);  // cancelled
  EXPECT_EQ(TextOf(Form().edOutputDir), shown);

  // A typed folder opens with Open, but is never stored.
  TempFolder typed;
  SendMessageW(Form().edOutputDir, WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(typed.Path().wstring().c_str()));
  Click(Form().Button4);
  EXPECT_EQ(desktop.opened, std::vector<std::string>{PathToUtf8(typed.Path())});
  // The count is still the one from the picked folder, so neither typing nor Open has written
  // anything.
  EXPECT_EQ(store.writes.size(), 1u);
}

TEST_F(MainWindowTest, TheLinksOpenTheMakersPagesUnderAHandPointer) {
  for (HWND link : {Form().Label1, Form().Image2}) {
    // A press and a release inside the control make up one click.
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // WM_SETCURSOR names the window under the pointer in wParam. TRUE tells Windows that the
    // pointer is set; otherwise default handling would put the arrow back.
    EXPECT_EQ(SendMessageW(Form().Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // System pointers are shared, so loading one again gives the same handle and the two can be
    // compared.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  }
  EXPECT_EQ(desktop.opened,
            (std::vector<std::string>{window::kWebsiteAddress, window::kSocialPageAddress}));
}

TEST_F(MainWindowTest, SettingsShowsTheDialogModallyCentredOverTheWindow) {
  // The window is moved away from the screen's corner, so that centring over it gives a different
  // place from centring relative to the origin.
  SetWindowPos(Form().Handle(), nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  bool shown = false;
  // Starts as true so that the test fails if the check below never runs.
  bool windowTookInput = true;
  RECT dialog{};
  // Set up before the click on Settings, because that click returns only when the modal dialog has
  // closed. What holds while it is open has to be looked at from in here; false means try again,
  // true means finished.
  Repeatedly([&] {
    if (!IsWindowVisible(Settings().Handle())) return false;
    shown = true;
    windowTookInput = IsWindowEnabled(Form().Handle());
    GetWindowRect(Settings().Handle(), &dialog);
    Click(Settings().CheckBox2);
    Click(Settings().btnOK);
    return true;
  });
  Click(Form().btnSettings);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(windowTookInput);
  EXPECT_FALSE(IsWindowVisible(Settings().Handle()));
  EXPECT_TRUE(IsWindowEnabled(Form().Handle()));
  RECT window;
  GetWindowRect(Form().Handle(), &window);
  const int width = dialog.right - dialog.left;
  const int height = dialog.bottom - dialog.top;
  // Half of the difference in width goes on each side: a window at 200 that is 736 wide puts a
  // dialog 336 wide at 200 + 400 / 2 = 400.
  EXPECT_EQ(dialog.left, window.left + (window.right - window.left - width) / 2);
  EXPECT_EQ(dialog.top, window.top + (window.bottom - window.top - height) / 2);
  // The change counted the moment it was made, and the batch will read it.
  EXPECT_EQ(store.writes, std::vector<std::string>{"CheckBox2=1"});
  EXPECT_TRUE(Form().Logic().ShutdownWhenDone());
}

// The bar's client area as the bar paints it, one 0x00RRGGBB value a pixel, row by row.
std::vector<std::uint32_t> PaintedPixels(HWND bar, int& width) {
  RECT client;
  GetClientRect(bar, &client);
  width = client.right;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so the pixels lie back to back and can be copied
  // as one block.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  // A DIB section lets the pixels be read directly through the pointer. That memory belongs to the
  // bitmap, so it is copied before the bitmap is deleted.
  const HBITMAP canvas = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(dc, canvas);
  // The bar paints into the given context, so the result does not depend on what covers it on the
  // screen.
  SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may hold back drawing calls in a batch; they must be carried out before the memory is
  // read.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> copy(pixels, pixels + client.right * client.bottom);
  // A bitmap cannot be deleted while it is selected into a context, so the old one is put back
  // first.
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return copy;
}

TEST_F(MainWindowTest, TheProgressBarShowsItsTextCentredOverTheBar) {
  const HWND bar = Form().ProgressBar1;
  Form().ShowProgress(window::ProgressBarFor(10, 4));
  Form().ShowBatchProgress("", "Tesselbrook v1.0");
  // The caption is emptied after the progress is set, so the first painting has the same filling
  // as the second and lacks only the text.
  SetWindowTextW(bar, L"");
  int width = 0;
  const std::vector<std::uint32_t> plain = PaintedPixels(bar, width);
  Form().ShowBatchProgress("41% \u00b7 file 3 of 9 \u00b7 about 12 min left",
                           "41% \u00b7 Tesselbrook v1.0");
  const std::vector<std::uint32_t> withText = PaintedPixels(bar, width);
  // Must hold before the loop, which reads both pictures with the same index.
  ASSERT_EQ(plain.size(), withText.size());

  // The text's pixels differ from the bar's, and all of them lie around the middle.
  int changed = 0, left = width, right = 0;
  // The remainder by the width is the pixel's column. Left starts at the far right and right at 0,
  // so the first changed pixel sets both.
  for (std::size_t at = 0; at < plain.size(); ++at) {
    if (plain[at] == withText[at]) continue;
    ++changed;
    left = std::min(left, static_cast<int>(at % width));
    right = std::max(right, static_cast<int>(at % width));
  }
  EXPECT_GT(changed, 100);
  EXPECT_GT(left, width / 5);
  EXPECT_LT(right, width - width / 5);
  // For centred text the two edges add up to the width. The sum is off by twice the shift of the
  // centre, so a width of 697 allows 34 here, which is a shift of 17 pixels.
  EXPECT_LE(std::abs((left + right) - width), width / 20) << left << ".." << right;
}

TEST_F(MainWindowTest, FilesHandedOverByAnotherStartAreListedUnlessABatchHoldsTheList) {
  const std::string listed = Source("listed.avi");
  Add({listed});
  const std::vector<HWND> open = win32::OpenMainWindows();
  // Searched rather than compared as a whole, since other main windows may be open on the same
  // desktop.
  EXPECT_NE(std::find(open.begin(), open.end(), Form().Handle()), open.end());

  const std::string second = Source("second.mkv");
  const std::string third = Source("third file.mov");
  EXPECT_TRUE(win32::HandFilesTo(Form().Handle(), Paths({listed, second, third})));
  // Pending messages are handled before the rows are read, so the result is the same whether the
  // files are listed during the call or just after it.
  win32::ProcessMessages();
  EXPECT_EQ(Column(0), (std::vector<std::string>{listed, second, third}));

  Form().Logic().SetButtonEnabled(RunButton::AddFiles, false);
  // The caller learns of the refusal from the result. The messages are run again before counting,
  // so that a file added late would show.
  EXPECT_FALSE(win32::HandFilesTo(Form().Handle(), Paths({Source("late.avi")})));
  win32::ProcessMessages();
  EXPECT_EQ(Column(0).size(), 3u);
}

TEST_F(MainWindowTest, OnlyTheWholeCloseCommandNotesTheCloseAndTheCloseEndsTheWindow) {
  const HWND form = Form().Handle();
  // Minimise and restore arrive through the same message as close, so these steps prove that the
  // command itself is checked.
  SendMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(Form().Logic().CloseCame());
  SendMessageW(form, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsWindow(form));
  // Sent rather than posted, so the whole close has run when the call returns. The handle was
  // saved at the start of the test to ask afterwards whether that window still exists.
  SendMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(Form().Logic().CloseCame());
  EXPECT_TRUE(Form().Logic().Closed());
  EXPECT_FALSE(IsWindow(form));
}

}  // namespace
}  // namespace tb::test
