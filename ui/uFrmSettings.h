#pragma once
// The settings dialog: the two end-of-batch options. It lives as long as the program, is loaded
// once when it is made and stores every change at once; its check boxes are the live options that
// a batch reads when it ends.

#include <QDialog>

class QCheckBox;
class QFrame;
class QPushButton;

namespace tb::ui {

class Desktop;
class SettingsStore;

class TFrmSettings : public QDialog {
  Q_OBJECT

 public:
  // Made hidden; loads the stored options.
  TFrmSettings(SettingsStore& store, Desktop& desktop, QWidget* parent = nullptr);

  // Before every showing: centred over the window (outer sizes), but not off the desktop's left
  // or top edge.
  void CentreOver(const QWidget& window);

  // In declared order.
  QCheckBox* CheckBox2;
  QFrame* Bevel2;
  QFrame* Panel1;
  QFrame* Bevel1;
  QPushButton* btnOK;
  QCheckBox* CheckBox1;

  void btnOKClick();
  void FormCreate();
  void CheckBox2Click();
  void CheckBox1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SettingsStore& store_;
  Desktop& desktop_;
};

}  // namespace tb::ui
