/*
 * Gives the window tests their window, built over the fixture's fakes, and files in a temporary
 * folder. A batch advances on screen only while WaitForBatch runs, as it takes the batch's events
 * on the test's own thread.
 */
#include "tests/window/main_window_fixture.h"

#include "platform/file_names.h"

namespace tb::test {

void MainWindowFixture::MakeWindow(const std::string& decimalSeparator) {
  // The old window goes before the new one is built, so two never exist at once over the same view
  // and store.
  window_.reset();
  window_ = std::make_unique<window::MainWindow>(
      view, window::MainWindow::Services{store,
                                         system,
                                         endOfBatch,
                                         {encoder.Paths(), encoder.SoundFile()},
                                         VideosFolder(),
                                         decimalSeparator});
}

void MainWindowFixture::WaitForBatch(const std::function<void()>& step) {
  while (Window().BatchRunning()) {
    view.WaitForWake(10);
    Window().TakeBatchEvents();
    // Taking the events may have ended the batch, so it is asked again: the step runs only during
    // a batch.
    if (step && Window().BatchRunning()) step();
  }
}

std::string MainWindowFixture::File(const std::string& name, std::size_t bytes) {
  const std::filesystem::path file = Utf8ToPath(PathOf(name));
  std::filesystem::create_directories(file.parent_path());
  WriteFile(file, std::string(bytes, 'x'));
  return PathToUtf8(file);
}

std::string MainWindowFixture::PathOf(const std::string& name) const {
  // With the system's own delimiters, as the dialog and a folder's listing give paths.
  return PathToUtf8((files / Utf8ToPath(name)).make_preferred());
}

std::filesystem::path MainWindowFixture::VideosFolder() const {
  // The empty last part adds the trailing delimiter.
  return files / "Videos" / "";
}

}  // namespace tb::test
