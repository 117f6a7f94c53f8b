// Draws the main window in the middle of a batch and the settings dialog into PNG pictures,
// without a display, for the project's documentation. Nothing is stored, opened or converted.
//
//   tesselbrook_render_windows OUTPUT_FOLDER

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>
#include <map>

#include "platform/system.h"
#include "qt/application.h"
#include "qt/desktop.h"
#include "qt/main_window.h"
#include "qt/settings_dialog.h"
#include "window/settings_store.h"

namespace {

// Sizes for the sample files, which need not exist.
class SampleSizes : public tb::System {
 public:
  std::map<std::string, std::int64_t> sizes;
  std::int64_t FileSizeOf(const std::filesystem::path& file) override {
    const auto found = sizes.find(file.string());
    return found == sizes.end() ? -1 : found->second;
  }
  bool DirectoryExists(const std::filesystem::path&) override { return true; }
};

class NoEndOfBatch : public tb::EndOfBatchActions {
 public:
  void ShutdownComputer() override {}
  void PlaySound(const std::filesystem::path&) override {}
};

bool Save(QWidget& window, const QString& file) {
  const bool saved = window.grab().save(file, "PNG");
  std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write",
               qPrintable(QDir::toNativeSeparators(file)));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tesselbrook_render_windows OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tb::qt::InitialiseApplication();
  const QDir output(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(output.path());

  tb::qt::Desktop desktop;
  tb::window::NoSettingsStore store;
  SampleSizes system;
  NoEndOfBatch endOfBatch;
  tb::qt::MainWindow form({desktop, store, system, endOfBatch});
  auto* settings = new tb::qt::SettingsDialog(store, desktop, &form);
  form.SetSettingsDialog(settings);

  const struct {
    const char* path;
    std::int64_t size;
    const char* status;
  } samples[] = {
      {"/home/alex/Videos/Holiday 2023/beach.mov", 734003200, "Converted"},
      {"/home/alex/Videos/Holiday 2023/harbour at night.mkv", 1288490189, "Converted"},
      {"/home/alex/Videos/Holiday 2023/boat trip.avi", 402653184, "Converting..."},
      {"/home/alex/Videos/recordings/talk.webm", 91750400, "Ready..."},
      {"/home/alex/Videos/recordings/old clip.flv", 5242880, "Ready..."},
  };
  std::vector<std::string> files;
  for (const auto& sample : samples) {
    system.sizes[sample.path] = sample.size;
    files.push_back(sample.path);
  }
  tb::window::MainWindow& logic = form.Logic();
  logic.AddFiles(files);
  for (int row = 0; row < logic.Rows().Count(); ++row) logic.SetRowStatus(row, samples[row].status);
  form.edOutputDir->setText(QStringLiteral("/home/alex/Videos/PlayStation/"));
  form.ComboBox1->setCurrentIndex(5);
  logic.SetButtonEnabled(tb::RunButton::AddFiles, false);
  logic.SetButtonEnabled(tb::RunButton::Convert, false);
  logic.SetButtonEnabled(tb::RunButton::Remove, false);
  logic.SetButtonEnabled(tb::RunButton::ClearAll, false);
  logic.SetButtonEnabled(tb::RunButton::Stop, true);
  logic.SetProgressMaximum(1260);
  logic.SetProgressPosition(529);

  form.show();
  settings->show();
  application.processEvents();
  const bool saved = Save(form, output.filePath(QStringLiteral("main-window.png"))) &&
                     Save(*settings, output.filePath(QStringLiteral("settings-dialog.png")));
  return saved ? 0 : 1;
}
