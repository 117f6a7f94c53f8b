/*
 * Turns a window's layout table into live Qt widgets in three steps that share the table and a
 * vector of widgets. ApplyWindowLayout sets up the window itself, and comes first because labels
 * are measured with the font they inherit from it. MakeControls then walks the rows, makes a bare
 * widget by kind and gives it the row's name, font, geometry, colours and state. Its result,
 * indexed by control id, goes to SetTabOrder, which links the keyboard stops.
 */
#include "qt/control_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "qt/classic_font.h"
#include "qt/clickable_label.h"
#include "qt/etched_line.h"
#include "qt/file_list_view.h"
#include "qt/pictures.h"
#include "window/main_window_layout.h"
#include "window/settings_dialog_layout.h"

namespace tb::qt {
namespace {

using window::ControlKind;

QColor ToQColor(const window::Colour& colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

QRect ToQRect(const window::LayoutRect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// The palette is changed in a copy and handed back, so the widget's other colour roles stay as
// they were.
void SetPaletteColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);
  widget.setPalette(palette);
}

// A row without a picture gives a null pixmap, which leaves its label blank.
QPixmap PictureOf(window::WindowPicture picture) {
  switch (picture) {
    case window::WindowPicture::Banner:
      return BannerPicture();
    case window::WindowPicture::SocialLink:
      return SocialLinkPicture();
    case window::WindowPicture::Logo:
      return LogoPicture();
    case window::WindowPicture::None:
      break;
  }
  return {};
}

// Makes the widget for a row's kind with only what that kind needs; MakeControl adds what any row
// can carry. The parent owns the result, so nobody deletes it by hand. A kind that no case handles
// ends as a plain, empty QWidget instead of a null pointer, which MakeControl would dereference.
template <class Id>
QWidget* MakeWidget(QWidget* parent, const window::ControlLayout<Id>& layout) {
  const QString text = QString::fromUtf8(layout.text);
  switch (layout.kind) {
    case ControlKind::Picture:
    case ControlKind::LinkPicture: {
      QLabel* picture =
          layout.kind == ControlKind::LinkPicture ? new ClickableLabel(parent) : new QLabel(parent);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      picture->setPixmap(PictureOf(layout.picture));
      return picture;
    }
    case ControlKind::Label:
    case ControlKind::LinkLabel: {
      QLabel* label =
          layout.kind == ControlKind::LinkLabel ? new ClickableLabel(parent) : new QLabel(parent);
      label->setText(text);
      return label;
    }
    case ControlKind::EtchedLine:
      return EtchedLine(parent, ToQRect(layout.rect));
    case ControlKind::Panel: {
      auto* panel = new QFrame(parent);
      panel->setFrameShape(QFrame::NoFrame);
      // Without this the panel would let its parent show through, and the background colour that
      // MakeControl sets would not be painted.
      panel->setAutoFillBackground(true);
      return panel;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(text, parent);
      // Neither a default nor an automatic default: Enter does not press it.
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(text, parent);
    case ControlKind::Edit:
      return new QLineEdit(parent);
    case ControlKind::ComboBox: {
      auto* box = new QComboBox(parent);
      box->setEditable(false);
      return box;
    }
    case ControlKind::FileList:
      return new FileListView(parent);
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setFormat(QStringLiteral("%p%"));
      bar->setAlignment(Qt::AlignCenter);
      return bar;
    }
    case ControlKind::SpinBox:
      return new QSpinBox(parent);
  }
  return new QWidget(parent);
}

template <class Id>
QWidget* MakeControl(QWidget* parent, const window::ControlLayout<Id>& layout) {
  QWidget* control = MakeWidget(parent, layout);
  control->setObjectName(QString::fromUtf8(layout.name));
  if (layout.font.bold || layout.font.underline) {
    // Starts from the parent's font, so that family and pixel height stay the same and only weight
    // and underline differ.
    QFont font = parent->font();
    font.setBold(layout.font.bold);
    font.setUnderline(layout.font.underline);
    control->setFont(font);
  }
  control->setGeometry(ToQRect(layout.rect));
  // A label sizes itself to its text, as the window was laid out with: the rectangle is where it
  // starts, and a text that needs more room is not cut.
  if (layout.fitsText) {
    // Has to follow the font and the text, since the size hint depends on both. The rectangle is a
    // minimum in each direction: a 100 by 16 row whose text needs 120 by 13 becomes 120 by 16.
    const QSize needed = control->sizeHint();
    control->resize(std::max(layout.rect.width, needed.width()),
                    std::max(layout.rect.height, needed.height()));
  }
  if (layout.textColour) {
    SetPaletteColour(*control, QPalette::WindowText, ToQColor(*layout.textColour));
  }
  if (layout.background) {
    SetPaletteColour(*control, QPalette::Window, ToQColor(*layout.background));
  }
  // An empty tooltip means none; the pointer itself must not be null, as its first character is
  // read here.
  if (*layout.tooltip) control->setToolTip(QString::fromUtf8(layout.tooltip));
  if (!layout.enabled) control->setEnabled(false);
  return control;
}

}  // namespace

template <class Id>
void ApplyWindowLayout(QWidget& window, const window::WindowLayout<Id>& layout) {
  window.setWindowTitle(QString::fromUtf8(layout.caption));
  window.setFixedSize(layout.clientWidth, layout.clientHeight);
  window.setFont(ClassicFont(QString::fromUtf8(layout.fontFamily), layout.fontPixelHeight));
  // Without a colour of its own, the window has the face colour of buttons, as dialogs do.
  SetPaletteColour(
      window, QPalette::Window,
      layout.background ? ToQColor(*layout.background) : window.palette().color(QPalette::Button));
  window.setAutoFillBackground(true);
}

template <class Id>
std::vector<QWidget*> MakeControls(QWidget& window, const window::WindowLayout<Id>& layout) {
  // One slot per row, so the ids have to run from 0 to the number of rows less one, without gaps
  // or duplicates; a larger id would index past the end.
  std::vector<QWidget*> controls(layout.controls.size(), nullptr);
  for (const window::ControlLayout<Id>& control : layout.controls) {
    // A parent has to stand in an earlier row than its children: the slot of a later one is still
    // null at this point, and MakeControl reads the parent's font.
    QWidget* parent =
        control.parent ? controls[static_cast<std::size_t>(*control.parent)] : &window;
    controls[static_cast<std::size_t>(control.id)] = MakeControl(parent, control);
  }
  return controls;
}

template <class Id>
void SetTabOrder(const window::WindowLayout<Id>& layout, const std::vector<QWidget*>& controls) {
  std::vector<std::pair<int, QWidget*>> order;
  for (const window::ControlLayout<Id>& control : layout.controls) {
    if (control.tabOrder != window::kNoTabStop) {
      order.emplace_back(control.tabOrder, controls[static_cast<std::size_t>(control.id)]);
    }
  }
  // Rows stand in creation order, not keyboard order. Stops numbered 2, 0, 1 are sorted to 0, 1, 2
  // and then linked as 0 to 1 and 1 to 2. Two rows with the same number would come out in no fixed
  // order.
  std::sort(order.begin(), order.end(),
            [](const auto& one, const auto& other) { return one.first < other.first; });
  // Each call places the second widget right after the first, so the pairs must be linked from the
  // front. With fewer than two stops nothing is linked.
  for (std::size_t at = 1; at < order.size(); ++at) {
    QWidget::setTabOrder(order[at - 1].second, order[at].second);
  }
}

// The template bodies are visible in this source file alone, so other files can link only against
// the id types instantiated here. A window with a new id type needs its own three lines.
template void ApplyWindowLayout(QWidget&, const window::WindowLayout<window::MainWindowControl>&);
template void ApplyWindowLayout(QWidget&,
                                const window::WindowLayout<window::SettingsDialogControl>&);
template std::vector<QWidget*> MakeControls(QWidget&,
                                            const window::WindowLayout<window::MainWindowControl>&);
template std::vector<QWidget*> MakeControls(
    QWidget&, const window::WindowLayout<window::SettingsDialogControl>&);
template void SetTabOrder(const window::WindowLayout<window::MainWindowControl>&,
                          const std::vector<QWidget*>&);
template void SetTabOrder(const window::WindowLayout<window::SettingsDialogControl>&,
                          const std::vector<QWidget*>&);

}  // namespace tb::qt
