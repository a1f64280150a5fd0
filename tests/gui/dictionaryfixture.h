#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Dictionary files for spell-checker tests: a UTF-8 affix file and a dictionary of generated
// words large enough that building a checker from it takes a noticeable time, so that a use
// that did not wait for the whole dictionary would miss its last words.
namespace dictionaryfixture {

// The generated word of an index: "qu" and five letters ("quaaaaa", "quaaaab", ...).
inline QByteArray generatedWord(int index) {
  QByteArray word = "qu";
  QByteArray letters(5, 'a');
  for (int at = 4; at >= 0; --at, index /= 26)
    letters[at] = char('a' + index % 26);
  return word + letters;
}

// Writes a dictionary of `count` generated words (in order) after the words of `head`.
inline bool writeGeneratedDictionary(const QString &path, int count, const QByteArray &head = QByteArray()) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QByteArray text = QByteArray::number(count + head.count('\n')) + '\n' + head;
  text.reserve(text.size() + count * 8);
  for (int index = 0; index < count; ++index)
    text += generatedWord(index) + '\n';
  return file.write(text) == text.size();
}

}  // namespace dictionaryfixture
