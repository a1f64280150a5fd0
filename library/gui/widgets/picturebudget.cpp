#include "picturebudget.h"

#include "bodypictures.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace BodyPictures {

namespace {

// --- JPEG ------------------------------------------------------------------------------------

// Counts the scans as the decoder meets them, up to one past limit: from one marker to the next it
// passes over whatever is not a marker (entropy-coded data, in which 0xff 0x00 is a stuffed byte
// and 0xff 0xd0 to 0xd7 a restart, or bytes it skips), a marker segment it passes by its length,
// and it stops at the end of the image.
int jpegScans(const QByteArray &bytes, int limit) {
  const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
  const qsizetype size = bytes.size();
  int scans = 0;
  qsizetype at = 2;  // past the start of the image
  while (at < size) {
    const void *mark = std::memchr(data + at, 0xff, static_cast<size_t>(size - at));
    if (mark == nullptr)
      break;
    at = static_cast<const uchar *>(mark) - data + 1;
    while (at < size && data[at] == 0xff)
      ++at;
    if (at >= size)
      break;
    const uchar code = data[at++];
    if (code == 0x00 || code == 0x01 || (code >= 0xd0 && code <= 0xd8))
      continue;  // no marker, or one without a segment
    if (code == 0xd9)
      break;  // the end of the image
    if (code == 0xda && ++scans > limit)
      break;
    if (at + 2 > size)
      break;
    at += std::max(2, (data[at] << 8) | data[at + 1]);
  }
  return scans;
}

// --- PNG -------------------------------------------------------------------------------------

// Unpacks a zlib stream given in pieces without keeping what it unpacks to, counting it.
class UnpackedCount {
public:
  UnpackedCount() { m_open = inflateInit(&m_stream) == Z_OK; }
  ~UnpackedCount() {
    if (m_open)
      inflateEnd(&m_stream);
  }
  UnpackedCount(const UnpackedCount &) = delete;
  UnpackedCount &operator=(const UnpackedCount &) = delete;

  // Unpacks the next piece of the stream; false as soon as the stream has unpacked to more than
  // limit bytes. Once the stream ends, or is found broken (where the decoder stops too), what
  // follows counts for nothing.
  bool add(const uchar *data, qint64 size, qint64 limit) {
    if (!m_open || m_ended || size <= 0)
      return true;
    std::array<Bytef, 16384> scratch;
    m_stream.next_in = const_cast<Bytef *>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    do {
      m_stream.next_out = scratch.data();
      m_stream.avail_out = static_cast<uInt>(scratch.size());
      const int result = inflate(&m_stream, Z_NO_FLUSH);
      m_unpacked += static_cast<qint64>(scratch.size() - m_stream.avail_out);
      if (m_unpacked > limit)
        return false;
      if (result != Z_OK && result != Z_BUF_ERROR) {
        m_ended = true;
        break;
      }
      // A full output buffer may leave more to unpack, from the input or from the stream itself.
    } while (m_stream.avail_out == 0);
    return true;
  }

  qint64 unpacked() const { return m_unpacked; }

private:
  z_stream m_stream{};
  bool m_open = false;
  bool m_ended = false;
  qint64 m_unpacked = 0;
};

quint32 bigEndian32(const uchar *data) {
  return (quint32(data[0]) << 24) | (quint32(data[1]) << 16) | (quint32(data[2]) << 8) | quint32(data[3]);
}

// The bytes the rows of a PNG unpack to by its header (width, height, bit depth, colour type,
// interlace method): each row of each pass its filter byte and its pixels' bits rounded up to a
// byte. Zero for a header the decoder refuses.
qint64 pngRowBytes(const uchar *header) {
  const qint64 width = bigEndian32(header);
  const qint64 height = bigEndian32(header + 4);
  const int depth = header[8];
  int channels = 0;
  switch (header[9]) {
  case 0:
  case 3:
    channels = 1;
    break;
  case 2:
    channels = 3;
    break;
  case 4:
    channels = 2;
    break;
  case 6:
    channels = 4;
    break;
  default:
    return 0;
  }
  const qint64 bits = qint64(depth) * channels;
  const auto rows = [&](qint64 passWidth, qint64 passHeight) {
    return passWidth == 0 || passHeight == 0 ? 0 : passHeight * (1 + (passWidth * bits + 7) / 8);
  };
  if (header[12] == 0)
    return rows(width, height);
  // The seven passes of the interlaced picture: where each begins and how far it steps.
  static constexpr std::array<std::array<int, 4>, 7> passes = {
      {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
  qint64 total = 0;
  for (const auto &[x0, dx, y0, dy] : passes)
    total += rows(width > x0 ? (width - x0 + dx - 1) / dx : 0, height > y0 ? (height - y0 + dy - 1) / dy : 0);
  return total;
}

// The zlib stream of a compressed text or colour profile chunk, or an empty one: what follows its
// keyword (and, in an international text, the flag that it is compressed, the method, the
// language and the translated keyword).
QByteArray compressedText(const char (&type)[5], const QByteArray &data) {
  const int keyword = data.indexOf('\0');
  if (keyword < 0)
    return QByteArray();
  if (std::strcmp(type, "iTXt") != 0)
    return data.mid(keyword + 2);  // past the compression method
  if (data.size() < keyword + 3 || data.at(keyword + 1) == 0)
    return QByteArray();  // not compressed
  const int language = data.indexOf('\0', keyword + 3);
  const int translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
  return translated < 0 ? QByteArray() : data.mid(translated + 1);
}

// Walks the chunks: the rows (the data of every IDAT chunk, one stream) may unpack to what the
// header declares; the compressed texts and the colour profile to MaximumPngTextBytes together.
bool pngWithinBudget(const QByteArray &bytes) {
  const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
  const qint64 size = bytes.size();
  qint64 at = 8;  // past the signature
  qint64 rowBytes = -1;
  UnpackedCount rows;
  qint64 textLeft = MaximumPngTextBytes;
  while (at + 8 <= size) {
    const qint64 length = bigEndian32(data + at);
    char type[5] = {};
    std::memcpy(type, data + at + 4, 4);
    const qint64 start = at + 8;
    const qint64 available = std::min(length, size - start);
    at = start + length + 4;  // past the data and the CRC
    if (rowBytes < 0) {
      // The header comes first, or the decoder reads nothing.
      if (std::strcmp(type, "IHDR") != 0 || available < 13)
        return false;
      // What the pixel bound refuses is never unpacked.
      if (quint64(bigEndian32(data + start)) * bigEndian32(data + start + 4) > quint64(MaximumPicturePixels))
        return false;
      rowBytes = pngRowBytes(data + start);
      if (rowBytes == 0)
        return false;
    } else if (std::strcmp(type, "IDAT") == 0) {
      if (!rows.add(data + start, available, rowBytes))
        return false;
    } else if (std::strcmp(type, "zTXt") == 0 || std::strcmp(type, "iTXt") == 0 || std::strcmp(type, "iCCP") == 0) {
      const QByteArray stream =
          compressedText(type, QByteArray::fromRawData(reinterpret_cast<const char *>(data + start), int(available)));
      UnpackedCount text;
      if (!text.add(reinterpret_cast<const uchar *>(stream.constData()), stream.size(), textLeft))
        return false;
      textLeft -= text.unpacked();
    } else if (std::strcmp(type, "IEND") == 0) {
      break;
    }
  }
  return true;
}

// --- GIF -------------------------------------------------------------------------------------

// Reads the sub-blocks of a GIF block from at on (each its size, then that many bytes, up to an
// empty one), handing each to take; false when take says to stop. at ends past the last.
template <typename Take>
bool subBlocks(const uchar *data, qint64 size, qint64 &at, Take take) {
  while (at < size) {
    const int length = data[at++];
    if (length == 0)
      return true;
    const qint64 available = std::min<qint64>(length, size - at);
    if (!take(data + at, available))
      return false;
    at += length;
  }
  return true;
}

// The toolkit's LZW decoder over one picture, counting the pixels it writes (its walk through
// the code table, the code table's growth, its clear and end codes and the errors on which it
// stops) without writing them; each pixel costs it a step whether or not it lies in the picture.
class GifCodeCount {
public:
  GifCodeCount(int minimumSize, qint64 limit) : m_rootSize(minimumSize), m_clear(1 << minimumSize), m_limit(limit) {
    reset();
  }

  // The next bytes of the picture's data; false once its codes stand for more than the limit
  // of pixels (the decoder's errors and its end code end the count).
  bool add(const uchar *data, qint64 size) {
    for (qint64 i = 0; i < size && !m_stopped; ++i) {
      m_bits |= quint32(data[i]) << m_bitCount;
      m_bitCount += 8;
      while (m_bitCount >= m_codeSize && !m_stopped) {
        const int code = int(m_bits & ((1U << m_codeSize) - 1));
        m_bits >>= m_codeSize;
        m_bitCount -= m_codeSize;
        if (!decode(code))
          return false;
      }
    }
    return true;
  }

private:
  static constexpr int MaximumCodes = 4096;

  void reset() {
    m_codeSize = m_rootSize + 1;
    m_codeLimit = 2 * m_clear;
    m_nextCode = m_clear + 2;
  }

  bool decode(int code) {
    if (code == m_clear) {
      if (!m_needFirst)
        reset();
      m_needFirst = true;
      return true;
    }
    if (code == m_clear + 1) {
      m_stopped = true;
      return true;
    }
    if (m_needFirst) {
      m_previous = code;
      m_needFirst = false;
      return count(1);
    }
    const int incoming = code;
    qint64 length = 0;
    if (code >= m_nextCode) {
      ++length;
      code = m_previous;
    }
    while (code >= m_clear + 2) {
      if (code >= m_nextCode || m_prefix[static_cast<size_t>(code)] == code || length + 1 >= 2 * MaximumCodes) {
        m_stopped = true;
        return true;
      }
      ++length;
      code = m_prefix[static_cast<size_t>(code)];
    }
    ++length;
    if (m_nextCode < MaximumCodes) {
      m_prefix[static_cast<size_t>(m_nextCode)] = m_previous;
      ++m_nextCode;
      if (m_nextCode >= m_codeLimit && m_codeLimit < MaximumCodes) {
        m_codeLimit *= 2;
        ++m_codeSize;
      }
    }
    m_previous = incoming;
    return count(length);
  }

  bool count(qint64 pixels) {
    m_pixels += pixels;
    return m_pixels <= m_limit;
  }

  const int m_rootSize;
  const int m_clear;
  const qint64 m_limit;
  int m_codeSize = 0;
  int m_codeLimit = 0;
  int m_nextCode = 0;
  int m_previous = 0;
  bool m_needFirst = true;
  bool m_stopped = false;
  quint32 m_bits = 0;
  int m_bitCount = 0;
  qint64 m_pixels = 0;
  std::array<int, MaximumCodes> m_prefix{};
};

// Walks the blocks up to the first picture, which is the one the toolkit decodes: its codes may
// stand for as many pixels as it has, within the pixel bound.
bool gifWithinBudget(const QByteArray &bytes) {
  const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
  const qint64 size = bytes.size();
  if (size < 13)
    return true;
  // The logical screen, and its colour table.
  qint64 at = 13;
  if (data[10] & 0x80)
    at += 3LL << ((data[10] & 0x07) + 1);
  const auto skip = [](const uchar *, qint64) { return true; };
  while (at < size) {
    const uchar introducer = data[at++];
    if (introducer == '!') {
      ++at;  // the label
      subBlocks(data, size, at, skip);
    } else if (introducer == ',') {
      if (at + 9 > size)
        return true;
      const qint64 width = data[at + 4] | (data[at + 5] << 8);
      const qint64 height = data[at + 6] | (data[at + 7] << 8);
      const uchar flags = data[at + 8];
      at += 9;
      if (flags & 0x80)
        at += 3LL << ((flags & 0x07) + 1);
      if (at >= size)
        return true;
      const int minimumSize = data[at++];
      if (minimumSize > 12)
        return true;  // the decoder refuses it
      GifCodeCount codes(minimumSize, std::min(width * height, MaximumPicturePixels));
      return subBlocks(data, size, at, [&](const uchar *block, qint64 length) { return codes.add(block, length); });
    } else {
      return true;  // the trailer, or a block the decoder stops at
    }
  }
  return true;
}

}  // namespace

bool withinDecodeBudget(const QByteArray &bytes, const QByteArray &format) {
  if (format == "jpeg")
    return jpegScans(bytes, MaximumJpegScans) <= MaximumJpegScans;
  if (format == "png")
    return pngWithinBudget(bytes);
  if (format == "gif")
    return gifWithinBudget(bytes);
  return true;
}

qint64 decodeWork(const QByteArray &bytes, const QByteArray &format, qint64 pixels) {
  if (format == "jpeg")
    return pixels + pixels * std::max(1, jpegScans(bytes, MaximumJpegScans)) / 4;
  if (format == "png")
    return 2 * pixels;
  return pixels;
}

}  // namespace BodyPictures
