#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>

class QTextDocument;
class QUrl;

// What a picture in a document or message body may be. A body comes from the server or from
// another user, so it decides nothing about local files: a picture is either a resource of the
// program (a name beginning with a colon, or a qrc: URL) or a "pictures:" name that resolves
// to a regular file of at most MaximumPictureBytes beneath one of the picture directories (the
// "pictures" search path). Everything else - absolute or relative paths, "file:" and other
// schemes, devices, FIFOs, ".." or symbolic links at any level of the name - shows as the
// missing picture and is never opened.
//
// A picture file is outside input too: it is read only as PNG, JPEG, GIF or BMP, the format
// chosen from its first bytes, and never by a format that can name other files (SVG). Nothing
// a picture names is ever followed, and a picture declaring more pixels than the bounds below
// is refused from its header, before it is decoded.
namespace BodyPictures {

// The largest picture file read for a body: the size of the largest body.
constexpr qint64 MaximumPictureBytes = 8 * 1024 * 1024;

// A picture decodes to four bytes a pixel whatever its file size: a 1 MB PNG may declare
// 20,000 x 20,000 pixels, 1.6 GB once decoded, and its decoding time grows with its pixels too.
// One picture may have 16 M pixels (4,096 x 4,096, 64 MiB decoded: eight times the largest
// body), and the pictures of one body together twice that, so that whatever a body names, its
// pictures hold at most 128 MiB, sixteen times the body.
constexpr qint64 MaximumPicturePixels = 16 * 1024 * 1024;
constexpr qint64 MaximumDocumentPixels = 2 * MaximumPicturePixels;

// What a refused, missing or unreadable picture shows (never null).
const QImage &missingPicture();

// A picture file the user chose to put into a body, read as the body's readers will read it: a
// regular file of at most MaximumPictureBytes in a raster format, within the pixel bound of one
// picture and its decode budget (picturebudget.h). Null when refused or unreadable.
QImage readPictureFile(const QString &path);

// The pictures of one document, each resolved and decoded at most once however often the
// document is laid out or painted. Keyed by the name a picture resolves to, so that
// "pictures:a.png" and "pictures:./a.png" share one decode; a missing or refused picture is
// kept too, and the document's pictures share MaximumDocumentPixels and the work of decoding
// them MaximumDocumentDecodeWork (picturebudget.h). A document given a new body (emptied, as
// setHtml and clear do first) starts afresh, as the toolkit's own resources do.
class PictureCache {
public:
  PictureCache();

  // The one answer to a rich-text document's resource requests: images by the rules above,
  // and an empty text for anything else (style sheets, pages), so nothing else is ever loaded.
  QVariant resource(int type, const QUrl &name);
  // Forgets every picture and restores the budget.
  void clear();
  // To be told the document's contentsChange: forgets the pictures once the document is empty.
  void contentsChanged(const QTextDocument &document, int position, int added);

private:
  QVariant picture(const QUrl &name);

  QHash<QString, QVariant> m_pictures;
  // What every name that stands for no picture shows.
  QVariant m_missing;
  qint64 m_pixelsLeft = MaximumDocumentPixels;
  qint64 m_workLeft;
};

// Seams for the tests of the rules above; the program never calls them.
namespace Testing {
// How many times a "pictures:" name was looked up in the picture directories, and how many
// pictures were decoded, in this process.
quint64 lookups();
quint64 decodes();
// Resolves names by walking them one directory at a time, as where the kernel has no openat2.
void setNameWalk(bool walk);
// Runs just before a name is resolved beneath a picture directory (empty: nothing), where
// another process may change the directory at any moment.
void setBeforeResolve(std::function<void()> hook);
}  // namespace Testing

}  // namespace BodyPictures
