#pragma once
// The info tips of a report-view list's rows: a tooltip of the list's own shows, over the row the
// pointer rests on, the text that the list's parent gives for the row when asked with
// LVN_GETINFOTIPW, as a list with LVS_EX_INFOTIP asks. Not every list control asks by itself
// (Wine's never does), so the list's pointer moves are watched here instead, and the list keeps
// that style off so that no system shows two tips.

#include <windows.h>

#include <string>

namespace tb::win32 {

class ListInfoTips {
 public:
  explicit ListInfoTips(HWND list);
  ~ListInfoTips();
  ListInfoTips(const ListInfoTips&) = delete;
  ListInfoTips& operator=(const ListInfoTips&) = delete;

  // Every message of the list, from its subclass procedure, before the list sees it: the pointer's
  // moves choose the row and go on to the tooltip, and the tooltip's questions are answered here
  // (true, with the answer in result).
  bool Watch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The row's text changed: a tip shown for it shows the new text.
  void TextChanged(int row);
  // Rows went or moved: no tip stays up for a row that is no longer under the pointer.
  void Forget();

  HWND Handle() const { return tooltip_; }
  // The row the pointer rests on; -1 for none.
  int Row() const { return row_; }

 private:
  void PointTo(POINT at);
  std::wstring AskText() const;

  HWND list_;
  HWND tooltip_;
  int row_ = -1;
  // The text the tooltip was last given; it reads it after the answer.
  std::wstring text_;
};

}  // namespace tb::win32
