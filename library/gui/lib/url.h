#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <string>

// A web page attached to a document, the client form of a document web-page row: the
// address, the row's properties word (kept, never interpreted) and its description.
class Url {
public:
  Url() = default;
  // Parsed in the tolerant mode.
  explicit Url(const QString &text);
  explicit Url(const QUrl &url);
  virtual ~Url();

  Url(const Url &) = default;
  Url &operator=(const Url &) = default;

  const QUrl &url() const { return m_url; }
  std::uint32_t properties() const { return m_properties; }
  QString description() const { return m_description; }

  void setProperties(std::uint32_t properties);
  void setDescription(const QString &description);

  // Not empty, valid, and the scheme in lower case is "https".
  bool isSecure() const;
  // Turns the scheme into "https" when it is not exactly that and reports the change through
  // changed; false for an empty or invalid address, otherwise isSecure() of the result.
  bool toSecure(bool *changed);
  // The address in the default string form, as UTF-8: the form the server and the web
  // browser receive.
  std::string toStdString() const;
  QString toString() const { return m_url.toString(); }

private:
  QUrl m_url;
  std::uint32_t m_properties = 0;
  QString m_description;
};

Q_DECLARE_METATYPE(Url)
