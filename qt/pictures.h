#pragma once
// The program's own pictures, rendered from their drawings when the program is built.

#include <QIcon>
#include <QPixmap>

namespace tb::qt {

// 734 x 80, across the top of the main window.
QPixmap BannerPicture();
// 60 x 23, the link to the maker's social-media page.
QPixmap SocialLinkPicture();
// The 48 x 48 image of the program's icon.
QPixmap LogoPicture();
// The program's icon at 64, 48, 32, 24 and 16 pixels.
QIcon ProgramIcon();

}  // namespace tb::qt
