// How the main window copes with work: adding 10,000 files at once, answering input while a batch
// runs with the stand-in encoder, and the processor time it takes while nothing happens. Prints
// its figures; run by hand (headless by default).
//   window_bench                                  the figures above
//   window_bench --wakeups ENCODER-FOLDER SOURCE  how often the window's thread wakes up while the
//                                                 real encoder converts SOURCE (Linux)

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_names.h"
#include "qt/application.h"
#include "qt/desktop.h"
#include "qt/file_list_model.h"
#include "qt/main_window.h"
#include "qt/settings_dialog.h"
#include "settings/preferences.h"
#include "tests/support/recording_end_of_batch.h"
#include "tests/support/stand_in_encoder.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The file dialog answers with the prepared files; nothing else is shown.
class BenchDesktop : public tb::qt::Desktop {
 public:
  QStringList files;
  QStringList ChooseVideoFiles(QWidget*, const QString&) override { return files; }
  void ShowRefusal(const QString&, const QString& text) override {
    std::fprintf(stderr, "refused: %s\n", qPrintable(text));
  }
  void ShowError(const QString&, const QString& text) override {
    std::fprintf(stderr, "error: %s\n", qPrintable(text));
  }
};

// An input event whose delivery is timed from the moment it was posted.
class TimedInput : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const int kind = QEvent::registerEventType();
    return static_cast<QEvent::Type>(kind);
  }
  TimedInput() : QEvent(Kind()), posted(Clock::now()) {}
  Clock::time_point posted;
};

class LatencyRecorder : public QObject {
 public:
  std::vector<double> millis;
  bool event(QEvent* event) override {
    if (event->type() != TimedInput::Kind()) return QObject::event(event);
    const auto waited = Clock::now() - static_cast<TimedInput*>(event)->posted;
    millis.push_back(std::chrono::duration<double, std::milli>(waited).count());
    return true;
  }
};

double ProcessorMillis() {
  return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

void BenchAdding(tb::qt::MainWindow& form, BenchDesktop& desktop) {
  constexpr int kFiles = 10000;
  tb::test::TempFolder folder;
  for (int at = 0; at < kFiles; ++at) {
    char name[32];
    std::snprintf(name, sizeof name, "clip-%05d.mp4", at);
    tb::test::WriteFile(folder / name, "x");
    desktop.files << QString::fromStdString(tb::PathToUtf8(folder / name));
  }
  QElapsedTimer clock;
  clock.start();
  form.Logic().ChooseFilesToAdd();
  QApplication::processEvents();
  const qint64 first = clock.restart();
  // The same files again: every one a duplicate.
  form.Logic().ChooseFilesToAdd();
  QApplication::processEvents();
  const qint64 again = clock.elapsed();
  std::printf("add %d files at once:            %6lld ms (rows: %d)\n", kFiles,
              static_cast<long long>(first), form.LvItems->Count());
  std::printf("add the same %d again (dupes):   %6lld ms (rows: %d)\n", kFiles,
              static_cast<long long>(again), form.LvItems->Count());
  form.Logic().ClearAll();
}

// Starts a batch and runs the window's loop until it has ended, as the program would.
void ConvertAndWait(tb::qt::MainWindow& form) {
  form.Logic().Convert();
  while (form.Logic().BatchRunning()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void BenchBatch(tb::qt::MainWindow& form, const tb::test::StandInEncoder& encoder) {
  // About six seconds of encoding with a progress line every 100 ms.
  std::string script = "say   Duration: 00:01:00.00, start: 0.000000, bitrate: 900 kb/s\n";
  for (int second = 1; second <= 60; ++second) {
    script += "progress " + std::to_string(second) + "\nsleep 100\n";
  }
  script += "output 6000\n";
  encoder.Script(script);
  form.edOutputDir->setText(QString::fromStdString(tb::PathToUtf8(encoder.Outputs())));
  form.Logic().AddFiles({tb::Utf8ToPath(encoder.Source("bench.avi"))});

  // Input arrives from outside the window's thread every 20 ms, as the display server's would.
  LatencyRecorder recorder;
  std::atomic<bool> posting{true};
  std::thread input([&] {
    while (posting) {
      QCoreApplication::postEvent(&recorder, new TimedInput);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const double cpuBefore = ProcessorMillis();
  QElapsedTimer clock;
  clock.start();
  ConvertAndWait(form);
  const qint64 wall = clock.elapsed();
  const double cpu = ProcessorMillis() - cpuBefore;
  posting = false;
  input.join();
  QApplication::processEvents();

  std::printf("batch with the stand-in encoder: %6lld ms, status \"%s\"\n",
              static_cast<long long>(wall), form.LvItems->At(0).status.toUtf8().constData());
  std::printf(
      "input answered during the batch: %zu events, median %.2f ms, 99th %.2f ms, "
      "worst %.2f ms\n",
      recorder.millis.size(), Percentile(recorder.millis, 0.5), Percentile(recorder.millis, 0.99),
      recorder.millis.empty() ? 0.0
                              : *std::max_element(recorder.millis.begin(), recorder.millis.end()));
  std::printf("processor time during the batch: %6.0f ms (%.0f%% of one core)\n", cpu,
              wall > 0 ? 100.0 * cpu / wall : 0.0);
}

// The voluntary context switches of the program's main thread so far: each is one wake-up after
// a wait.
long MainThreadWakeUps() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
  }
  return -1;
}

int BenchWakeUps(const std::filesystem::path& encoderFolder, const std::string& source) {
  BenchDesktop desktop;
  tb::settings::NoPreferences store;
  tb::System system;
  tb::test::RecordingEndOfBatch endOfBatch;
  tb::test::TempFolder folder;
  tb::qt::MainWindow form(
      {desktop,
       store,
       system,
       endOfBatch,
       {encoderFolder, folder / "conversion_output1.txt", folder / "none.wav"}});
  form.SetSettingsDialog(new tb::qt::SettingsDialog(store, desktop, &form));
  form.show();
  QApplication::processEvents();
  form.edOutputDir->setText(QString::fromStdString(tb::PathToUtf8(folder.Path())));
  form.Logic().AddFiles({tb::Utf8ToPath(source)});
  form.ComboBox1->setCurrentIndex(0);

  // Measured from outside the window's thread, which shows the batch; then Stop.
  long counted = -1;
  std::thread meter([&] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long before = MainThreadWakeUps();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    counted = MainThreadWakeUps() - before;
    QMetaObject::invokeMethod(
        &form, [&form] { form.Logic().Stop(); }, Qt::QueuedConnection);
  });
  ConvertAndWait(form);
  meter.join();
  std::printf(
      "window's thread while the encoder converts: %.1f wake-ups a second (status \"%s\")\n",
      counted / 10.0, form.LvItems->At(0).status.toUtf8().constData());
  return 0;
}

void BenchIdle() {
  constexpr int kIdleMs = 5000;
  const double before = ProcessorMillis();
  QEventLoop idle;
  QTimer::singleShot(kIdleMs, &idle, &QEventLoop::quit);
  idle.exec();
  std::printf("processor time while idle for %d s: %.1f ms\n", kIdleMs / 1000,
              ProcessorMillis() - before);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tb::test::TempFolder config;
  qputenv("XDG_CONFIG_HOME", config.Path().string().c_str());
  QApplication application(argc, argv);
  tb::qt::InitialiseApplication();
  if (argc == 4 && std::string(argv[1]) == "--wakeups") {
    return BenchWakeUps(std::filesystem::absolute(argv[2]), argv[3]);
  }

  BenchDesktop desktop;
  tb::settings::NoPreferences store;
  tb::System system;
  tb::test::RecordingEndOfBatch endOfBatch;
  tb::test::StandInEncoder encoder;
  tb::qt::MainWindow form(
      {desktop, store, system, endOfBatch, {encoder.Paths(), encoder.SoundFile()}});
  form.SetSettingsDialog(new tb::qt::SettingsDialog(store, desktop, &form));
  form.show();
  QApplication::processEvents();
  std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

  BenchAdding(form, desktop);
  BenchBatch(form, encoder);
  BenchIdle();
  return 0;
}
