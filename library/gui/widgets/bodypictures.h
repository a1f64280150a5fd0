#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QUrl;

// What a picture in a document or message body may be. A body comes from the server or from
// another user, so it decides nothing about local files: a picture is either a resource of the
// program (a name beginning with a colon, or a qrc: URL) or a "pictures:" name that resolves
// to a regular file of at most MaximumPictureBytes inside one of the picture directories (the
// "pictures" search path). Everything else - absolute or relative paths, "file:" and other schemes,
// devices, FIFOs, ".." or symbolic links leading out of the directories - shows as the missing
// picture and is never opened.
namespace BodyPictures {

// The largest picture file read for a body: the size of the largest body.
constexpr qint64 MaximumPictureBytes = 8 * 1024 * 1024;

// The file a "pictures:" name stands for, canonical, when it may be read; empty otherwise.
// As with the toolkit's own lookup, the first picture directory holding the name decides.
QString picturePath(const QString &pictureName);

// The image a body's picture name shows: the picture, or the missing picture (never null).
QImage picture(const QUrl &name);

// The one answer to a rich-text document's resource requests: images by the rule above, and
// an empty text for anything else (style sheets, pages), so nothing else is ever loaded.
QVariant resource(int type, const QUrl &name);

}  // namespace BodyPictures
