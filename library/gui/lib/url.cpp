/*
 * Keeps a web address with its properties word and description, and checks or switches its scheme
 * to https.
 */
#include "url.h"

Url::Url(const QString &text) : m_url(text, QUrl::TolerantMode) {}

Url::Url(const QUrl &url) : m_url(url) {}

Url::~Url() = default;

void Url::setProperties(std::uint32_t properties) {
  if (m_properties != properties)
    m_properties = properties;
}

void Url::setDescription(const QString &description) {
  if (m_description != description)
    m_description = description;
}

bool Url::isSecure() const {
  // QUrl::isValid also holds for a relative address; its scheme is empty, so the comparison gives
  // false.
  return !m_url.isEmpty() && m_url.isValid() && m_url.scheme().toLower() == QLatin1String("https");
}

bool Url::toSecure(bool *changed) {
  if (changed != nullptr)
    *changed = false;
  if (m_url.isEmpty() || !m_url.isValid())
    return false;
  if (m_url.scheme() != QLatin1String("https")) {
    m_url.setScheme(QStringLiteral("https"));
    if (changed != nullptr)
      *changed = true;
  }
  return isSecure();
}

std::string Url::toStdString() const { return m_url.toString().toStdString(); }
