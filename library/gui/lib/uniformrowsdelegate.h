#pragma once

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

#include <vector>

class QFontMetricsF;
class QListView;

// The rows of a list whose items each show one icon of one size beside one line of text in
// the list's font (the lists of users), sized as one. Row by row, the view measures every
// row's text through the style, which costs as much as shaping every name of the list; here
// the view takes one size for all rows, and that size is the largest row's as the style
// measures it, so the rows, the list's width and its scroll range stand as they would row by
// row. The widest row is found by bounding each text's width from the advances of its
// characters and of the pairs of characters the texts hold (kerning, ligatures), measuring
// exactly only the texts whose bound reaches the widest measured so far. A text with a
// character outside the Latin letters the list's font holds (another script, a character
// drawn from another font, a control character) is always measured, height too; when such a
// text needs a taller row than the others, every row is as tall as it.
class UniformRowsDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  // Sets the delegate on the list and tells the list that its rows are of one size.
  static UniformRowsDelegate *install(QListView *list);

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
  explicit UniformRowsDelegate(QListView *list);
  QSize largestRowSize(const QStyleOptionViewItem &option, const QModelIndex &index) const;

  // The size found for the list as it was (its model's changes counted), for that font and
  // icon size.
  mutable QSize m_size;  // invalid until found
  mutable quint64 m_sizedAt = 0;
  mutable QFont m_sizedFont;
  mutable QSize m_sizedDecoration;
  quint64 m_changes = 0;
  // The advance of each Latin character of the font, by its code: -1 for one it does not
  // hold.
  mutable std::vector<qreal> m_advances;
  mutable QFont m_advancesFont;
};
