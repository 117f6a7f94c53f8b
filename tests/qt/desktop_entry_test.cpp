// The desktop entry that the install puts in the menu: a file manager's "Open with" must reach
// the program with the files, for every type the Add dialog offers.

#include <gtest/gtest.h>

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <algorithm>

#include "window/video_files.h"

namespace tb::test {
namespace {

// The value of a key of the entry's one group.
QString EntryValue(const QString& entry, const QString& key) {
  const QRegularExpression line("^" + QRegularExpression::escape(key) + "=(.*)$",
                                QRegularExpression::MultilineOption);
  return line.match(entry).captured(1).trimmed();
}

TEST(DesktopEntryTest, TakesFilesAndDeclaresTheTypeOfEveryVideoFilePattern) {
  QFile file(TB_DESKTOP_ENTRY);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << TB_DESKTOP_ENTRY;
  const QString entry = QString::fromUtf8(file.readAll());
  EXPECT_EQ(EntryValue(entry, "Exec"), "tesselbrook %F");

  const QStringList declared = EntryValue(entry, "MimeType").split(';', Qt::SkipEmptyParts);
  const QMimeDatabase types;
  for (const std::string& pattern : window::VideoFilePatterns()) {
    // Every type the name may be (".ts" is also a translation file), by any of its names; a name
    // of no type the system knows cannot be declared.
    QStringList names;
    for (const QMimeType& type :
         types.mimeTypesForFileName("clip" + QString::fromStdString(pattern).mid(1))) {
      names << type.name() << type.aliases();
    }
    EXPECT_TRUE(
        names.isEmpty() ||
        std::ranges::any_of(names, [&](const QString& name) { return declared.contains(name); }))
        << pattern << " is " << names.join(", ").toStdString();
  }
}

}  // namespace
}  // namespace tb::test
