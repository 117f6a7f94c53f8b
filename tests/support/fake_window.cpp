/*
 * Keeps what a run does to its window as data for a test to read: the latest value beside a
 * history in call order. A wait also dispatches messages first, so onDispatch runs there too.
 */
#include "tests/support/fake_window.h"
#include "platform/waiting.h"

#include <algorithm>

namespace tb::test {

std::vector<std::string> FakeWindow::Statuses() const {
  std::vector<std::string> statuses;
  for (const Row& row : rows) statuses.push_back(row.status);
  return statuses;
}

void FakeWindow::SetRowStatus(int row, const std::string& status) {
  rows.at(row).status = status;
  rows.at(row).statusHistory.push_back(status);
}

void FakeWindow::SetProgressPosition(int position) {
  progressPosition = position;
  progressPositions.push_back(position);
}

void FakeWindow::ProcessMessages() {
  ++dispatches;
  if (onDispatch) onDispatch();
}

void FakeWindow::WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                               std::uint32_t milliseconds) {
  ProcessMessages();
  // The wait is recorded as asked, but a real one is cut short: with longestRealWait at 10, a
  // request for 500 ms waits 10 ms at most.
  waits.push_back(milliseconds);
  if (onWait) return onWait(milliseconds);
  platform::WaitForHandles(handles, std::min(milliseconds, longestRealWait));
}

void FakeWindow::ShowRefusal(const std::string& caption, const std::string& text) {
  refusals.push_back(caption + ": " + text);
}

void FakeWindow::ShowError(const std::string& caption, const std::string& text) {
  errors.push_back(caption + ": " + text);
}

}  // namespace tb::test
