// Draws the windows into PNG pictures, without a display, for the project's documentation: the
// main window in the middle of a batch and the settings dialog beside it, the main window once the
// batch has finished, and the failed row's tooltip over it. Nothing is stored, opened or converted.
//
//   tesselbrook_render_windows OUTPUT_FOLDER

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <map>

#include "platform/system.h"
#include "qt/application.h"
#include "qt/desktop.h"
#include "qt/file_list_model.h"
#include "qt/file_list_view.h"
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

class NoEndOfBatch : public tb::window::EndOfBatchActions {
 public:
  void ShutdownComputer() override {}
  void PlaySound(const std::filesystem::path&) override {}
};

bool Save(const QPixmap& picture, const QString& file) {
  const bool saved = picture.save(file, "PNG");
  std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write",
               qPrintable(QDir::toNativeSeparators(file)));
  return saved;
}

// The tooltip that the pointer resting on the row's file name brings up, drawn where it shows over
// the window, as a user sees the two.
QPixmap WithRowTooltip(tb::qt::MainWindow& form, int row) {
  QWidget* viewport = form.Lv->viewport();
  const QRect cell =
      form.Lv->visualRect(form.LvItems->index(row, tb::qt::FileListModel::kFileColumn));
  const QPoint pointer(cell.left() + cell.width() / 3, cell.center().y());
  QHelpEvent help(QEvent::ToolTip, pointer, viewport->mapToGlobal(pointer));
  QApplication::sendEvent(viewport, &help);
  QApplication::processEvents();
  QWidget* tip = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
  }
  const QPixmap window = form.grab();
  if (!tip) return {};
  const QRect windowPlace(form.mapToGlobal(QPoint(0, 0)),
                          window.size() / window.devicePixelRatio());
  const QRect tipPlace(tip->mapToGlobal(QPoint(0, 0)), tip->size());
  const QRect whole = windowPlace.united(tipPlace);
  QPixmap picture(whole.size() * window.devicePixelRatio());
  picture.setDevicePixelRatio(window.devicePixelRatio());
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.drawPixmap(windowPlace.topLeft() - whole.topLeft(), window);
  painter.drawPixmap(tipPlace.topLeft() - whole.topLeft(), tip->grab());
  return picture;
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
  bool saved = Save(form.grab(), output.filePath(QStringLiteral("main-window.png"))) &&
               Save(settings->grab(), output.filePath(QStringLiteral("settings-dialog.png")));

  settings->hide();
  tb::window::FinishSampleBatch(form.Logic(), batch);
  application.processEvents();
  saved = saved && Save(form.grab(), output.filePath(QStringLiteral("main-window-finished.png")));
  const QPixmap tooltip = WithRowTooltip(form, tb::window::kSampleFailedRow);
  if (tooltip.isNull()) std::fputs("the row's tooltip did not show\n", stderr);
  saved = saved && !tooltip.isNull() &&
          Save(tooltip, output.filePath(QStringLiteral("row-tooltip.png")));
  return saved ? 0 : 1;
}
