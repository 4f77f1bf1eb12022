#pragma once

#include <QPixmap>
#include <QString>

struct SetupReport;

// The pictures behind the pages, in the window's language where the resources carry it, else in
// English. Their captions are drawn at build time by tools/make_artwork.py from the translations.
namespace stagepicture {

// The resource of a stage's picture ("agree", "install", "uninstall", ...).
QString path(const QString &stage);

enum class Work { Installation, Removal };

// The end page's picture: it says the work is complete only when all of it was done.
QString endPicture(Work work, const SetupReport &report);

// The picture at a path that path() or endPicture() gave. Another language's is kept as the band
// its caption lies in, and drawn here over the English picture of the same name.
QPixmap picture(const QString &path);

} // namespace stagepicture
