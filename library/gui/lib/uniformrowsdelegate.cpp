#include "uniformrowsdelegate.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QListView>
#include <QRawFont>

#include <algorithm>
#include <vector>

namespace {

// The characters whose advance is read from the font: Latin, without controls. Any other
// character may be shaped in context or drawn from another font, so a text holding one is
// measured as a whole.
constexpr ushort LatinEnd = 0x250;
// An advance not read from the font yet.
constexpr qreal Unknown = -2;

bool isLatin(QChar character) {
  const ushort code = character.unicode();
  return code >= 0x20 && code < LatinEnd && !(code >= 0x7f && code < 0xa0);
}

}  // namespace

UniformRowsDelegate *UniformRowsDelegate::install(QListView *list) {
  auto *delegate = new UniformRowsDelegate(list);
  list->setItemDelegate(delegate);
  list->setUniformItemSizes(true);
  return delegate;
}

UniformRowsDelegate::UniformRowsDelegate(QListView *list) : QStyledItemDelegate(list) {
  QAbstractItemModel *model = list->model();
  const auto changed = [this] { ++m_changes; };
  connect(model, &QAbstractItemModel::rowsInserted, this, changed);
  connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
  connect(model, &QAbstractItemModel::dataChanged, this, changed);
  connect(model, &QAbstractItemModel::modelReset, this, changed);
  connect(model, &QAbstractItemModel::layoutChanged, this, changed);
}

QSize UniformRowsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  if (!index.isValid())
    return QStyledItemDelegate::sizeHint(option, index);
  if (!m_size.isValid() || m_sizedAt != m_changes || m_sizedFont != option.font ||
      m_sizedDecoration != option.decorationSize) {
    m_size = largestRowSize(option, index);
    m_sizedAt = m_changes;
    m_sizedFont = option.font;
    m_sizedDecoration = option.decorationSize;
  }
  return m_size;
}

QSize UniformRowsDelegate::largestRowSize(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  const QAbstractItemModel *model = index.model();
  const QModelIndex parent = index.parent();
  const int rows = model->rowCount(parent);
  const QFontMetricsF metrics(option.font);
  if (m_advancesFont != option.font || m_advances.empty()) {
    m_advances.assign(LatinEnd, Unknown);
    m_advancesFont = option.font;
  }
  const QRawFont primary = QRawFont::fromFont(option.font);
  const auto advance = [&](QChar character) {
    qreal &known = m_advances[character.unicode()];
    if (known == Unknown) {
      const bool held = primary.isValid() && primary.supportsCharacter(character);
      known = held ? metrics.horizontalAdvance(character) : -1;
    }
    return known;
  };

  // Each text, with the sum of its characters' advances when it is all Latin the font holds,
  // and the pairs of characters the texts hold, each once.
  std::vector<QString> texts(static_cast<std::size_t>(rows));
  std::vector<qreal> sums(static_cast<std::size_t>(rows), -1);
  std::vector<bool> seen(std::size_t(LatinEnd) * LatinEnd);
  std::vector<std::pair<QChar, QChar>> pairs;
  for (int row = 0; row < rows; ++row) {
    QString text = model->index(row, index.column(), parent).data(Qt::DisplayRole).toString();
    qreal sum = 0;
    for (int at = 0; at < text.size() && sum >= 0; ++at) {
      const qreal width = isLatin(text.at(at)) ? advance(text.at(at)) : -1;
      sum = width < 0 ? -1 : sum + width;
      if (sum < 0 || at == 0)
        continue;
      const std::size_t pair = std::size_t(text.at(at - 1).unicode()) * LatinEnd + text.at(at).unicode();
      if (!seen[pair]) {
        seen[pair] = true;
        pairs.emplace_back(text.at(at - 1), text.at(at));
      }
    }
    sums[std::size_t(row)] = sum;
    texts[std::size_t(row)] = std::move(text);
  }
  // What a pair of characters adds to the sum of their advances when shaped together, at
  // most: kerning and ligatures of the font, of the pairs the texts hold.
  qreal pairExcess = 0;
  for (const auto &[first, second] : pairs) {
    const qreal together = metrics.horizontalAdvance(QString(first) + second);
    pairExcess = std::max(pairExcess, together - advance(first) - advance(second));
  }

  // The texts measured whole: every one not all Latin, then the others by their bound while
  // the bound reaches the widest text measured so far.
  struct Bound {
    qreal width;
    int row;
  };
  std::vector<Bound> bounds;
  std::vector<Bound> measured;
  for (int row = 0; row < rows; ++row) {
    const qreal sum = sums[std::size_t(row)];
    if (sum < 0)
      measured.push_back({metrics.horizontalAdvance(texts[std::size_t(row)]), row});
    else
      bounds.push_back({sum + pairExcess * std::max(0, int(texts[std::size_t(row)].size()) - 1), row});
  }
  std::sort(bounds.begin(), bounds.end(), [](const Bound &a, const Bound &b) { return a.width > b.width; });
  qreal widest = -1;
  for (const Bound &each : measured)
    widest = std::max(widest, each.width);
  // A row's width as the style rounds it moves by a pixel at most from the text's own.
  const qreal slack = 1;
  for (const Bound &each : bounds) {
    if (each.width + slack < widest)
      break;
    const qreal width = metrics.horizontalAdvance(texts[std::size_t(each.row)]);
    measured.push_back({width, each.row});
    widest = std::max(widest, width);
  }

  // The rows as the style sizes them: each text measured whole that is within the slack of
  // the widest, each text not all Latin (for its height), and one all-Latin row (the height
  // every such row has).
  QSize size;
  const auto take = [&](int row) {
    size = size.expandedTo(QStyledItemDelegate::sizeHint(option, model->index(row, index.column(), parent)));
  };
  for (const Bound &each : measured) {
    if (each.width + slack >= widest || sums[std::size_t(each.row)] < 0)
      take(each.row);
  }
  if (!bounds.empty())
    take(bounds.front().row);
  return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}
