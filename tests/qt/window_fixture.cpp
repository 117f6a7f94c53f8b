/*
 * Builds the main window and its settings dialog on the fixture's fakes and drives them through Qt
 * events. MakeWindows has to come first, as the row readers and WaitForBatch use form_. Steps
 * given to Repeatedly run only while events are processed, as in WaitForBatch, so a test sets them
 * up before it waits.
 */
#include "tests/qt/window_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include "qt/file_list_model.h"

namespace tb::test {

void WindowFixture::MakeWindows() {
  form_ = std::make_unique<qt::MainWindow>(qt::MainWindow::Services{
      desktop, store, system, endOfBatch, {encoder.Paths(), encoder.SoundFile()}});
  settings_ = new qt::SettingsDialog(store, desktop, form_.get());
  form_->SetSettingsDialog(settings_);
  form_->show();
}

QStringList WindowFixture::Captions() const {
  QStringList captions;
  for (int row = 0; row < form_->LvItems->Count(); ++row) {
    captions << form_->LvItems->At(row).caption;
  }
  return captions;
}

QStringList WindowFixture::Statuses() const {
  QStringList statuses;
  for (int row = 0; row < form_->LvItems->Count(); ++row) {
    statuses << form_->LvItems->At(row).status;
  }
  return statuses;
}

void WindowFixture::Click(QWidget* button) {
  // ASSERT leaves only this function: a disabled button fails the test and gets no click, but the
  // caller goes on.
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
}

void WindowFixture::Repeatedly(std::function<bool()> step) {
  auto timer = std::make_unique<QTimer>();
  QTimer* raw = timer.get();
  QObject::connect(raw, &QTimer::timeout, [raw, step] {
    if (step()) raw->stop();
  });
  raw->start(10);
  // timers_ keeps the timer alive after this returns; a step that keeps returning false goes on
  // running.
  timers_.push_back(std::move(timer));
}

void WindowFixture::WaitForBatch() {
  const QDeadlineTimer deadline(120000);
  while (form_->Logic().BatchRunning() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  ASSERT_FALSE(form_->Logic().BatchRunning());
}

}  // namespace tb::test
