#pragma once
// The main window's rules over a window of plain data, the settings in memory, the end-of-batch
// actions recorded, the stand-in encoder's program folder (so a batch never meets the user's log)
// and a folder of the test's own for files and the videos folder.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/system.h"
#include "tests/support/recording_end_of_batch.h"
#include "tests/support/stand_in_encoder.h"
#include "tests/support/temp_folder.h"
#include "tests/window/fake_views.h"
#include "tests/window/memory_store.h"
#include "window/main_window.h"

namespace tb::test {

// The system's clock as the window reads it on the test's thread is the test's to set; the batch's
// thread keeps the real one, so that the engine's waits stay as they are. The test sets it while
// the batch's thread reads the clock: it is guarded.
class WindowClockSystem : public System {
 public:
  void SetWindowNow(std::uint32_t now) {
    const std::lock_guard hold(lock_);
    windowNow_ = now;
  }

  std::uint32_t TickCount() override {
    if (std::this_thread::get_id() == testThread_) {
      const std::lock_guard hold(lock_);
      if (windowNow_) return *windowNow_;
    }
    return System::TickCount();
  }
  // While set, the system starts no thread, as one out of threads does.
  std::atomic<bool> refuseThreads{false};
  std::thread StartThread(std::function<void()> work) override {
    if (refuseThreads)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return System::StartThread(std::move(work));
  }

 private:
  const std::thread::id testThread_ = std::this_thread::get_id();
  std::mutex lock_;
  std::optional<std::uint32_t> windowNow_;
};

class MainWindowFixture : public testing::Test {
 protected:
  MainWindowFixture() { MakeWindow("."); }

  // Makes the window anew, with the user's decimal separator; nothing is loaded or shown yet.
  void MakeWindow(const std::string& decimalSeparator);
  window::MainWindow& Window() { return *window_; }
  // Shows the batch's events as they come, as the view's loop would, until the batch has ended;
  // the step runs after each look.
  void WaitForBatch(const std::function<void()>& step = {});
  void ConvertAndWait(const std::function<void()>& step = {}) {
    Window().Convert();
    WaitForBatch(step);
  }

  // A file of that many bytes in the test's folder, by its full path.
  std::string File(const std::string& name, std::size_t bytes = 1);
  std::string PathOf(const std::string& name) const;
  // The videos folder the window is given, with its trailing delimiter.
  std::filesystem::path VideosFolder() const;

  FakeMainWindowView view;
  MemoryStore store;
  WindowClockSystem system;
  RecordingEndOfBatch endOfBatch;
  StandInEncoder encoder;
  TempFolder files;

 private:
  std::unique_ptr<window::MainWindow> window_;
};

}  // namespace tb::test
