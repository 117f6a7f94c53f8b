#pragma once
// The settings dialog written with the system's own controls: its controls and the wiring of its
// check boxes, its box of files at once and its OK button to the dialog's rules
// (window/settings_dialog.h). It lives as long as the program, hidden between showings.

#include <windows.h>

#include <memory>
#include <vector>

#include "settings/preferences.h"
#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32/tooltips.h"
#include "win32/window_base.h"
#include "window/settings_dialog.h"
#include "window/settings_dialog_layout.h"
#include "window/settings_dialog_view.h"

namespace tb::win32 {

class Desktop;

class SettingsDialog : public WindowBase, public window::SettingsDialogView {
 public:
  // Made hidden, owned by the main window; loads the stored options. The number of files at once
  // ranges from 1 to processors.
  SettingsDialog(settings::Preferences& store, Desktop& desktop, HWND owner,
                 int processors = settings::ProcessorCount());
  ~SettingsDialog() override;

  window::SettingsDialog& Logic() { return logic_; }

  // Centred over the window, then shown modally: the window takes no input until OK or the close
  // box ends the showing.
  void ShowModal(HWND window);
  bool Showing() const { return showing_; }

  // In declared order.
  HWND CheckBox2 = nullptr;
  HWND Bevel2 = nullptr;
  HWND Panel1 = nullptr;
  HWND Bevel1 = nullptr;
  HWND btnOK = nullptr;
  HWND CheckBox1 = nullptr;
  HWND lblConvertUpTo = nullptr;
  // The edit of the number; its arrows are udFilesAtOnce.
  HWND spnFilesAtOnce = nullptr;
  HWND lblFilesAtOnce = nullptr;
  HWND udFilesAtOnce = nullptr;

  std::wstring HintOf(HWND control) const { return hints_->HintOf(control); }

  // SettingsDialogView
  void ShowChecked(window::SettingsCheckBox box, bool checked) override;
  void ShowFilesAtOnce(int files) override;
  void CloseDialog() override;
  void ShowError(const std::string& caption, const std::string& text) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class Panel;

  void Layout(const Scale& scale);
  void CentreOver(HWND window);
  void FilesAtOnceEdited(WORD notification);
  HWND Control(window::SettingsDialogControl id) const {
    return controls_[static_cast<std::size_t>(id)];
  }

  Desktop& desktop_;
  std::unique_ptr<Panel> panel_;
  // The controls, indexed by their ids in the layout table.
  std::vector<HWND> controls_;
  Font font_;
  std::unique_ptr<Tooltips> hints_;
  bool showing_ = false;
  window::SettingsDialog logic_;
};

}  // namespace tb::win32
