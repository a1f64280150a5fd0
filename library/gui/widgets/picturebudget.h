#pragma once

#include <QByteArray>
#include <QtGlobal>

// How much work decoding a picture file may cost, beyond its pixels. A picture within the pixel
// bound can still hold a file whose decoding takes minutes: a progressive JPEG is decoded once
// more over all its pixels for every scan it has (a picture of 4,096 x 4,096 with a quarter of a
// million scans held the window for more than three minutes), and a PNG's or a GIF's compressed
// data can unpack to far more than its pixels (a PNG of one pixel that unpacks to 4 GB of zeros
// took 12 s, a GIF of one pixel whose codes stand for ever longer runs 45 s). Each budget is
// read from the file's own structure before the toolkit reads any of it (the toolkit unpacks a
// PNG's text chunks already when it reads the size): cheaply, in time that grows with the file,
// never with what it unpacks to.
namespace BodyPictures {

// Scans of one JPEG. Every encoder's progressive scripts use 6 to 18 scans; at the pixel bound
// each scan costs some tens of milliseconds more.
constexpr int MaximumJpegScans = 64;

// The work of decoding the pictures of one body together, in pixels decoded once: a picture's
// pixels times the passes its decoding makes over them (decodeWork). A picture of 4,096 x 4,096
// took 0.18 s as a JPEG of one scan, 0.31 s of ten, 2.4 s of 64, and 0.36 s as a PNG: two
// pictures within every bound of one took 4.9 s. Within this budget a body's pictures decode in
// well under a second: two PNGs or JPEGs of one scan at the pixel bound, or one JPEG of the ten
// scans an encoder writes for a photograph; a picture past what is left of it shows as the
// missing picture.
constexpr qint64 MaximumDocumentDecodeWork = 4 * 16 * 1024 * 1024;

// What the compressed text and colour profile chunks of one PNG may unpack to, together: the
// size of the largest picture file. The pixel rows must unpack to exactly the rows the header
// declares, never more.
constexpr qint64 MaximumPngTextBytes = 8 * 1024 * 1024;

// Whether decoding the picture file (bytes, in the raster format named: "png", "jpeg", "gif" or
// "bmp") stays within the budgets: a JPEG has at most MaximumJpegScans scans; a PNG's rows unpack
// to no more than its header declares, and its text and colour profile to no more than
// MaximumPngTextBytes; the codes of a GIF's first picture (the one shown) stand for no more
// pixels than the picture has. A BMP's decoding grows with its file alone. A file whose
// structure ends early is within the budget as far as it goes: the toolkit reads no further.
bool withinDecodeBudget(const QByteArray &bytes, const QByteArray &format);

// The work of decoding a picture file of the format and the pixels, read from its structure as
// withinDecodeBudget reads it: its pixels for a picture decoded in one pass, twice them for a PNG
// (whose rows are unpacked and filtered before they are converted), and for a JPEG a quarter of
// them more for each scan (a progressive JPEG is decoded again over all its pixels for each).
qint64 decodeWork(const QByteArray &bytes, const QByteArray &format, qint64 pixels);

}  // namespace BodyPictures
