// Renders an SVG picture into a PNG of the given size with alpha, at build time, so that the
// program ships plain pictures and needs no SVG support of its own.
//
//   render_svg INPUT.svg OUTPUT.png WIDTH HEIGHT

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: render_svg INPUT.svg OUTPUT.png WIDTH HEIGHT\n", stderr);
    return 2;
  }
  // No display is needed to draw into an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
  if (!picture.isValid()) {
    std::fprintf(stderr, "render_svg: cannot read %s\n", argv[1]);
    return 1;
  }
  QImage image(std::atoi(argv[3]), std::atoi(argv[4]), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  picture.render(&painter, QRectF(0, 0, image.width(), image.height()));
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "render_svg: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
