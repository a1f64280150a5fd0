// Build-time generator of the pictures of the first resource bundle.
//
//   picturegen <map file> <icon theme folder> <output folder>
//
// Reads the map (see pictures/pictures.map), renders every theme SVG it names into a PNG of the
// size its folder gives ("32x32", "256x256") and draws the pictures it marks "draw:". Exits
// non-zero, naming the line, when a source is missing or a picture cannot be written, so that a
// broken map stops the build instead of leaving a hole in the resources.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

// One line of the map. `target` is the path to write below the output folder and `source` is an
// SVG path below the theme folder or a "draw:" instruction. `overlay` and `tint` are optional: an
// empty overlay and a default-constructed, thus invalid, colour mean that the line asked for
// neither.
struct Entry {
  int line = 0;
  QString target;
  QString source;
  QString overlay;
  QColor tint;
};

// Only reports the error; the caller must still return false or clear its success flag so that the
// exit status shows the failure.
void fail(const Entry &entry, const QString &what) {
  std::fprintf(stderr, "pictures.map:%d: %s: %s\n", entry.line, qPrintable(entry.target), qPrintable(what));
}

// The size comes from the first folder named like "32x32" with a slash on both sides:
// "icons/32x32/ok.png" gives 32 by 32. A target without such a folder gets the fixed size below.
QSize sizeOf(const QString &target) {
  const QRegularExpression folder(QStringLiteral("/(\\d+)x(\\d+)/"));
  const QRegularExpressionMatch match = folder.match(target);
  if (match.hasMatch())
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
  return QSize(360, 120);  // the logon picture
}

// Returns false, with nothing painted, when the file is missing or is not readable as SVG.
// Otherwise the picture is scaled into `bounds`, in the painter's current coordinates.
bool renderSvg(QPainter &painter, const QString &file, const QRectF &bounds) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid())
    return false;
  renderer.render(&painter, bounds);
  return true;
}

// Recolours the whole image but keeps its shape: SourceIn takes the colour from the fill and
// multiplies its alpha by that already in the image. A half-transparent edge pixel stays half
// transparent, and an empty one stays empty.
void applyTint(QImage &image, const QColor &tint) {
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), tint);
}

QImage transparentImage(const QSize &size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so without this fill the uncovered parts would show
  // garbage.
  image.fill(Qt::transparent);
  return image;
}

// A small traffic light: a dark housing with three lamps, only the named one lit.
QImage drawTrafficLight(const QSize &size, const QString &lit) {
  QImage image = transparentImage(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  const QRectF housing(w * 0.28, h * 0.03, w * 0.44, h * 0.94);
  // The outline scales with the picture: 1 pixel wide at 32, 8 at 256.
  painter.setPen(QPen(QColor(0x1b, 0x1e, 0x20), w / 32.0));
  painter.setBrush(QColor(0x3b, 0x40, 0x45));
  painter.drawRoundedRect(housing, w * 0.12, w * 0.12);

  const struct {
    const char *name;
    QColor on;
  } lamps[] = {
      {"red", QColor(0xe5, 0x2b, 0x2b)}, {"yellow", QColor(0xf5, 0xc2, 0x11)}, {"green", QColor(0x2e, 0xb8, 0x4b)}};
  const qreal radius = w * 0.13;
  for (int i = 0; i < 3; ++i) {
    // The centres lie at 0.2, 0.5 and 0.8 of the height. At 32 by 32 that is 6.4, 16 and 25.6 with
    // a radius of 4.16, so the lamps do not touch.
    const QPointF centre(w / 2.0, h * (0.2 + 0.3 * i));
    // A name that matches no lamp leaves all three dark and is not reported as an error.
    const bool on = lit == QLatin1String(lamps[i].name);
    QColor colour = lamps[i].on;
    if (!on)
      colour = colour.darker(330);
    // The gradient's centre is shifted up and left by a third of the radius, so a lit lamp looks
    // round with its highlight off centre.
    QRadialGradient glow(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    glow.setColorAt(0, on ? colour.lighter(150) : colour);
    glow.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
  }
  return image;
}

// A wizard's watermark: a soft panel with a magic wand and the subject's emblem.
QImage drawWatermark(const QSize &size, const QString &emblemFile, bool *ok) {
  QImage image = transparentImage(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();

  QLinearGradient panel(0, 0, 0, h);
  panel.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
  panel.setColorAt(1, QColor(0xb9, 0xd3, 0xf0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(panel);
  painter.drawRoundedRect(QRectF(0, 0, w, h), w * 0.08, w * 0.08);

  *ok = renderSvg(painter, emblemFile, QRectF(w * 0.3, h * 0.3, w * 0.6, h * 0.6));

  // The wand: a dark stick with a white tip, across the upper left.
  painter.save();
  // The origin moves to the wand's tip and the axes turn by 45 degrees, so the upright rectangles
  // below run from there to the lower right. The save and restore around this keep the sparkles in
  // plain picture coordinates.
  painter.translate(w * 0.36, h * 0.36);
  painter.rotate(-45);
  painter.setBrush(QColor(0x23, 0x26, 0x29));
  painter.drawRoundedRect(QRectF(-w * 0.03, -h * 0.02, w * 0.06, h * 0.36), w * 0.02, w * 0.02);
  // Painted after the stick, because it covers the stick's first 0.07 of the height.
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(-w * 0.03, -h * 0.02, w * 0.06, h * 0.07));
  painter.restore();

  // Sparkles around the tip.
  painter.setBrush(QColor(0xf5, 0xc2, 0x11));
  const QPointF sparks[] = {{w * 0.2, h * 0.14}, {w * 0.36, h * 0.08}, {w * 0.12, h * 0.3}};
  for (const QPointF &spark : sparks) {
    QPainterPath star;
    const qreal r = w * 0.035;
    // Eight corners, alternating between points 2r from the centre and notches at r/2 on both
    // axes, give a four-pointed star.
    star.moveTo(spark + QPointF(0, -r * 2));
    star.lineTo(spark + QPointF(r / 2, -r / 2));
    star.lineTo(spark + QPointF(r * 2, 0));
    star.lineTo(spark + QPointF(r / 2, r / 2));
    star.lineTo(spark + QPointF(0, r * 2));
    star.lineTo(spark + QPointF(-r / 2, r / 2));
    star.lineTo(spark + QPointF(-r * 2, 0));
    star.lineTo(spark + QPointF(-r / 2, -r / 2));
    star.closeSubpath();
    painter.drawPath(star);
  }
  return image;
}

// The logon picture: a calm gradient band with a shield and a key hole, no text.
QImage drawLogon(const QSize &size) {
  // Opaque, without an alpha channel; no initial fill is needed because the gradient covers every
  // pixel.
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  QLinearGradient band(0, 0, w, h);
  band.setColorAt(0, QColor(0x1d, 0x3c, 0x5e));
  band.setColorAt(1, QColor(0x3d, 0x7e, 0xc0));
  painter.fillRect(image.rect(), band);

  // Faint concentric arcs on the right.
  painter.setBrush(Qt::NoBrush);
  // At the height of 120 the radii run from 30 to 180 and the alpha from 22 to 42, so the rings
  // grow stronger outwards. Their centre is near the right edge, which cuts them off.
  for (int i = 1; i <= 6; ++i) {
    painter.setPen(QPen(QColor(255, 255, 255, 18 + 4 * i), 2));
    const qreal r = h * 0.25 * i;
    painter.drawEllipse(QPointF(w * 0.95, h * 0.5), r, r);
  }

  // The shield.
  const qreal s = h * 0.72;
  const QPointF top(w * 0.18, (h - s) / 2);
  QPainterPath shield;
  shield.moveTo(top);
  // The outline runs from the top middle over the right shoulder to the point at the bottom, then
  // back up the left side with the same offsets negated in x. Change both halves together to keep
  // the shield symmetric.
  shield.cubicTo(top + QPointF(s * 0.25, s * 0.1), top + QPointF(s * 0.4, s * 0.1), top + QPointF(s * 0.42, s * 0.12));
  shield.cubicTo(top + QPointF(s * 0.45, s * 0.6), top + QPointF(s * 0.2, s * 0.85), top + QPointF(0, s));
  shield.cubicTo(top + QPointF(-s * 0.2, s * 0.85), top + QPointF(-s * 0.45, s * 0.6),
                 top + QPointF(-s * 0.42, s * 0.12));
  shield.cubicTo(top + QPointF(-s * 0.4, s * 0.1), top + QPointF(-s * 0.25, s * 0.1), top);
  QLinearGradient metal(top, top + QPointF(0, s));
  metal.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
  metal.setColorAt(1, QColor(0xb8, 0xc4, 0xd0));
  painter.setPen(QPen(QColor(0x12, 0x25, 0x3a), 2));
  painter.setBrush(metal);
  painter.drawPath(shield);

  // The key hole.
  painter.setPen(Qt::NoPen);
  // The same colour as the start of the band, so the hole seems to go through the shield.
  painter.setBrush(QColor(0x1d, 0x3c, 0x5e));
  const QPointF hole = top + QPointF(0, s * 0.42);
  painter.drawEllipse(hole, s * 0.09, s * 0.09);
  QPainterPath slot;
  slot.moveTo(hole + QPointF(-s * 0.04, 0));
  slot.lineTo(hole + QPointF(s * 0.04, 0));
  slot.lineTo(hole + QPointF(s * 0.07, s * 0.28));
  slot.lineTo(hole + QPointF(-s * 0.07, s * 0.28));
  slot.closeSubpath();
  painter.drawPath(slot);

  // Three light bars to the right of the shield, like lines of a document.
  painter.setBrush(QColor(255, 255, 255, 150));
  // At 360 by 120 the bars are 151.2, 118.8 and 86.4 wide, 7.2 high and 15.6 apart.
  for (int i = 0; i < 3; ++i)
    painter.drawRoundedRect(QRectF(w * 0.38, h * (0.34 + 0.13 * i), w * (0.42 - 0.09 * i), h * 0.06), h * 0.03,
                            h * 0.03);
  return image;
}

// Makes and writes the picture of one entry, reporting its own failures. Nothing is written unless
// every step before the save succeeded. Tint and overlay apply to theme pictures only, not to
// drawings.
bool produce(const Entry &entry, const QDir &theme, const QDir &output) {
  const QSize size = sizeOf(entry.target);
  QImage image;
  if (entry.source.startsWith(QLatin1String("draw:"))) {
    // "draw:trafficlight:red" splits into "draw", the kind and its argument. value() gives an
    // empty string for a part that is absent, where at() would be out of range.
    const QStringList parts = entry.source.split(QLatin1Char(':'));
    const QString kind = parts.value(1);
    if (kind == QLatin1String("trafficlight")) {
      image = drawTrafficLight(size, parts.value(2));
    } else if (kind == QLatin1String("watermark")) {
      bool ok = false;
      image = drawWatermark(size, theme.filePath(parts.value(2)), &ok);
      if (!ok) {
        fail(entry, QStringLiteral("cannot render %1").arg(parts.value(2)));
        return false;
      }
    } else if (kind == QLatin1String("logon")) {
      image = drawLogon(size);
    } else {
      fail(entry, QStringLiteral("unknown drawing %1").arg(kind));
      return false;
    }
  } else {
    image = transparentImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!renderSvg(painter, theme.filePath(entry.source), QRectF(QPointF(0, 0), size))) {
      fail(entry, QStringLiteral("cannot render %1").arg(entry.source));
      return false;
    }
    // Only one painter may be active on an image at a time, so this one must end before the tint
    // or the overlay opens its own.
    painter.end();
    if (entry.tint.isValid())
      applyTint(image, entry.tint);
    // Comes after the tint so that the badge keeps its own colours. It fills the lower right
    // quarter: 16 by 16 at (16, 16) in a picture of 32.
    if (!entry.overlay.isEmpty()) {
      QPainter badge(&image);
      badge.setRenderHint(QPainter::Antialiasing);
      const QRectF corner(size.width() * 0.5, size.height() * 0.5, size.width() * 0.5, size.height() * 0.5);
      if (!renderSvg(badge, theme.filePath(entry.overlay), corner)) {
        fail(entry, QStringLiteral("cannot render %1").arg(entry.overlay));
        return false;
      }
    }
  }

  const QString file = output.filePath(entry.target);
  // The target's folders are made first, since save() does not create them. The null format lets
  // Qt choose it from the file's suffix.
  if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !image.save(file, nullptr, 92)) {
    fail(entry, QStringLiteral("cannot write %1").arg(file));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char *argv[]) {
  // Must be set before the application object, which loads the platform plugin in its constructor;
  // with "offscreen" the build needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  // The program's own name and three arguments. Status 2 means that no entry was processed, 1 that
  // at least one failed.
  if (arguments.size() != 4) {
    std::fprintf(stderr, "usage: picturegen <map file> <icon theme folder> <output folder>\n");
    return 2;
  }
  QFile map(arguments.at(1));
  if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
    return 2;
  }
  const QDir theme(arguments.at(2));
  const QDir output(arguments.at(3));

  QTextStream in(&map);
  int lineNumber = 0;
  bool allWritten = true;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    // Counted before blank lines and comments are skipped, so that the reported number is the
    // line's place in the file.
    ++lineNumber;
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
    Entry entry;
    entry.line = lineNumber;
    entry.target = fields.value(0);
    entry.source = fields.value(1);
    for (int i = 2; i < fields.size(); ++i) {
      const QString &option = fields.at(i);
      if (option.startsWith(QLatin1String("overlay=")))
        entry.overlay = option.mid(8);
      else if (option.startsWith(QLatin1String("tint=")))
        entry.tint = QColor(option.mid(5));
    }
    if (entry.source.isEmpty()) {
      fail(entry, QStringLiteral("no source"));
      allWritten = false;
      continue;
    }
    // produce() stands on the left of && so that it runs even after an earlier failure; one run
    // then reports every bad entry.
    allWritten = produce(entry, theme, output) && allWritten;
  }
  return allWritten ? 0 : 1;
}
