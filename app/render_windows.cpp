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
#include "settings/preferences.h"
#include "window/sample_batch.h"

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
  tb::settings::NoPreferences store;
  SampleSizes system;
  NoEndOfBatch endOfBatch;
  tb::qt::MainWindow form({desktop, store, system, endOfBatch});
  auto* settings = new tb::qt::SettingsDialog(store, desktop, &form);
  form.SetSettingsDialog(settings);

  const tb::window::SampleBatch batch = tb::window::SampleBatchIn("/home/alex/Videos/", '/');
  for (const tb::window::SampleFile& file : batch.files) system.sizes[file.path] = file.size;
  tb::window::ShowSampleBatch(form.Logic(), batch);
  form.edOutputDir->setText(QString::fromStdString(batch.outputFolder));
  form.ComboBox1->setCurrentIndex(batch.presetIndex);

  form.show();
  settings->show();
  application.processEvents();
  const bool saved = Save(form, output.filePath(QStringLiteral("main-window.png"))) &&
                     Save(*settings, output.filePath(QStringLiteral("settings-dialog.png")));
  return saved ? 0 : 1;
}
