#pragma once

// Picture files within the pixel bound whose decoding costs far more than their pixels, and
// honest files built the same way, for the tests of the decode budget: a progressive JPEG with
// a chosen number of scans, a PNG whose rows, texts or colour profile unpack to more than they
// should, an interlaced PNG, and a GIF whose codes stand for more pixels than it has. Each is
// small enough that the toolkit decodes it at once.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtGlobal>

#include <array>
#include <limits>
#include <vector>

namespace CostlyPictures {

// The CRC of a PNG chunk (ISO 3309), over its type and data.
inline quint32 pngCrc(const QByteArray &bytes) {
  quint32 crc = 0xffffffffU;
  for (const char byte : bytes) {
    crc ^= static_cast<quint8>(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
  }
  return crc ^ 0xffffffffU;
}

inline QByteArray bigEndian(quint32 value) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((value >> (8 * (3 - i))) & 0xffU);
  return bytes;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data) {
  const QByteArray typed = QByteArray(type) + data;
  return bigEndian(quint32(data.size())) + typed + bigEndian(pngCrc(typed));
}

// A zlib stream of the bytes.
inline QByteArray zlibStream(const QByteArray &bytes) { return qCompress(bytes, 9).mid(4); }

// The rows of an RGB picture of 8 bits a channel as a PNG stores them before compression, each
// with its filter byte, interlaced in seven passes or not; every pixel grey.
inline QByteArray pngRows(int width, int height, bool interlaced) {
  QByteArray rows;
  const auto pass = [&](int passWidth, int passHeight) {
    if (passWidth == 0)
      return;
    for (int y = 0; y < passHeight; ++y)
      rows += '\0' + QByteArray(3 * passWidth, '\x80');
  };
  if (!interlaced) {
    pass(width, height);
    return rows;
  }
  static constexpr std::array<std::array<int, 4>, 7> passes = {
      {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
  for (const auto &[x0, dx, y0, dy] : passes)
    pass(width > x0 ? (width - x0 + dx - 1) / dx : 0, height > y0 ? (height - y0 + dy - 1) / dy : 0);
  return rows;
}

// An RGB PNG of 8 bits a channel whose pixel data is the zlib stream of rows, with the chunks
// before it between its header and its data.
inline QByteArray png(int width, int height, bool interlaced, const QByteArray &rows,
                      const QByteArray &before = QByteArray()) {
  const QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height)) + QByteArray("\x08\x02\x00\x00", 4) +
                            QByteArray(1, interlaced ? '\x01' : '\x00');
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + before + pngChunk("IDAT", zlibStream(rows)) +
         pngChunk("IEND", QByteArray());
}

// A PNG of one pixel whose data unpacks to its row and then that many zero bytes more.
inline QByteArray pngPastItsRows(int extra) { return png(1, 1, false, pngRows(1, 1, false) + QByteArray(extra, '\0')); }

// A compressed text or colour profile chunk ("zTXt", "iTXt" or "iCCP") that unpacks to size
// bytes.
inline QByteArray packedTextChunk(const char *type, int size) {
  const QByteArray packed = zlibStream(QByteArray(size, 'a'));
  if (QByteArray(type) == "iTXt")
    return pngChunk(type, QByteArray("Comment\0\x01\x00\0\0", 12) + packed);
  return pngChunk(type, QByteArray("Comment\0\x00", 9) + packed);
}

// A progressive JPEG of the image with the given number of scans (at least the ten the encoder
// writes), or as many as keep the file under maximumBytes: its last scan is repeated before the
// end of the image.
inline QByteArray jpegWithScans(const QImage &image, int scans, int maximumBytes) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  // The encoder stuffs every 0xff of its data, so its markers are the only such pairs.
  const int end = bytes.lastIndexOf("\xff\xd9");
  const int lastScan = bytes.lastIndexOf("\xff\xda");
  const int written = bytes.count("\xff\xda");
  const QByteArray scan = bytes.mid(lastScan, end - lastScan);
  QByteArray more;
  for (int i = written; i < scans && bytes.size() + more.size() + scan.size() < maximumBytes; ++i)
    more += scan;
  return bytes.insert(end, more);
}

// The same of a 64 x 64 picture, with no bound on its size.
inline QByteArray jpegWithScans(int scans) {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(4 * x, 4 * y, 2 * (x + y)));
  }
  return jpegWithScans(image, scans, std::numeric_limits<int>::max());
}

// A GIF of one pixel (two colours) whose picture is the LZW data given, in blocks of 255 bytes.
inline QByteArray onePixelGif(const QByteArray &data) {
  QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                 ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x08",
                 30);
  for (int at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  return gif + QByteArray("\x00;", 2);
}

// A GIF of one pixel whose codes stand for at least that many pixels: after a clear code, each
// code is the one the table is about to get, so each stands for one pixel more than the last.
inline QByteArray gifStandingFor(qint64 pixels) {
  std::vector<std::pair<int, int>> codes;  // (code, width in bits)
  int width = 9;
  int next = 258;
  qint64 standing = 0;
  codes.push_back({256, width});
  codes.push_back({0, width});
  standing = 1;
  while (standing < pixels) {
    if (next == 4096) {
      codes.push_back({256, width});
      codes.push_back({0, 9});
      width = 9;
      next = 258;
      standing += 1;
      continue;
    }
    codes.push_back({next, width});
    standing += next - 256;
    ++next;
    if (next == (1 << width) && width < 12)
      ++width;
  }
  codes.push_back({257, width});
  QByteArray data;
  quint32 bits = 0;
  int count = 0;
  for (const auto &[code, bitWidth] : codes) {
    bits |= quint32(code) << count;
    count += bitWidth;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xffU);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0)
    data += static_cast<char>(bits & 0xffU);
  return onePixelGif(data);
}

}  // namespace CostlyPictures
