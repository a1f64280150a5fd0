#pragma once

#include "model/itemdatarole.h"
#include "model/recordmetatypes.h"
#include "core/securitydescriptorbits.h"
#include "selectactivehourswizardpage.h"

#include <QDate>
#include <QList>
#include <QListWidgetItem>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QWizard>

#include <array>
#include <cstdint>
#include <string>
#include <optional>
#include <vector>

// The descriptor of a new key as the create-key wizards build it from their pages' fields, and
// the finished keys made from it. Writer is a DocumentKeyWriter or a FolderKeyWriter (Reader
// the matching reader); the permission bits are the caller's.
namespace KeyTemplateFields {

// The active word's fields in bit order: status, January to December, Sunday to Saturday.
inline const std::array<const char *, 20> &activeFields() {
  static const std::array<const char *, 20> fields = {
      "active",  "january",  "february", "march",  "april",  "may",     "june",      "july",     "august", "september",
      "october", "november", "december", "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
  return fields;
}

// Steps of the template before the permissions: the active word, the hours (unrestricted, or
// the window of the hours page) and audits 0. Restricted hours that are no valid window (see
// SelectActiveHoursWizardPage::isValidWindow) are never written as unrestricted: the hours are
// left unwritten and false returned, and no key may be made of the template.
template <typename Writer>
bool writeActivity(const QWizard &wizard, Writer &writer) {
  const bool restrictedHours = wizard.field(QStringLiteral("restrictedHours")).toBool();
  const QTime fromTime = wizard.field(QStringLiteral("fromTime")).toTime();
  const QTime toTime = wizard.field(QStringLiteral("toTime")).toTime();
  const QString region = wizard.field(QStringLiteral("region")).toString();

  const std::array<const char *, 20> &fields = activeFields();
  writer.setActive(wizard.field(QString::fromLatin1(fields[ActiveStatus])).toBool());
  using Setter = void (Writer::*)(bool);
  const std::array<Setter, 19> bitSetters = {
      &Writer::setActiveInJanuary,   &Writer::setActiveInFebruary, &Writer::setActiveInMarch,
      &Writer::setActiveInApril,     &Writer::setActiveInMay,      &Writer::setActiveInJune,
      &Writer::setActiveInJuly,      &Writer::setActiveInAugust,   &Writer::setActiveInSeptember,
      &Writer::setActiveInOctober,   &Writer::setActiveInNovember, &Writer::setActiveInDecember,
      &Writer::setActiveOnSunday,    &Writer::setActiveOnMonday,   &Writer::setActiveOnTuesday,
      &Writer::setActiveOnWednesday, &Writer::setActiveOnThursday, &Writer::setActiveOnFriday,
      &Writer::setActiveOnSaturday};
  for (std::size_t i = 0; i < bitSetters.size(); ++i)
    (writer.*bitSetters[i])(wizard.field(QString::fromLatin1(fields[i + 1])).toBool());

  writer.setAudit(0, false);
  if (!restrictedHours) {
    writer.setActiveFrom("00:00:00");
    writer.setActiveTo("00:00:00");
    writer.setActiveRegion(std::string());
    return true;
  }
  if (!SelectActiveHoursWizardPage::isValidWindow(fromTime, toTime, region))
    return false;
  writer.setActiveFrom(fromTime.toString(QStringLiteral("hh:mm:ss")).toStdString());
  writer.setActiveTo(toTime.toString(QStringLiteral("hh:mm:ss")).toStdString());
  writer.setActiveRegion(region.toUtf8().toStdString());
  return true;
}

// The session duration in seconds: the spin value in minutes (unit 0) or hours, 0 when the
// duration is not restricted or the spin value is 0.
inline std::uint32_t sessionDuration(const QWizard &wizard) {
  if (!wizard.field(QStringLiteral("restrictedDuration")).toBool())
    return 0;
  const std::uint32_t value = wizard.field(QStringLiteral("durationSpinBox")).toUInt();
  if (value == 0)
    return 0;
  const std::uint32_t unit = wizard.field(QStringLiteral("durationComboBox")).toUInt() == 0 ? 60 : 3600;
  return value * unit;
}

// Steps of the template after the permissions: session duration, expiration date (midnight
// at the start of the chosen day) and expiration actions 0.
template <typename Writer>
void writeLimits(const QWizard &wizard, Writer &writer) {
  writer.setSessionDuration(sessionDuration(wizard));
  const QDate expiration = wizard.field(QStringLiteral("expirationDateCalendar")).toDate();
  writer.setExpirationDate(expiration.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000000000000")).toStdString());
  writer.setExpirationAction(0, false);
}

// The verifier of the passcode's digest to store, or the empty text when no passcode was
// entered and confirmed. Sets failed (and returns the empty text) when a confirmed passcode
// cannot be turned into a verifier.
std::string passcodeVerifier(const QWizard &wizard, bool *failed);

// Tells the user, over the wizard, that the passcode they chose cannot be turned into its
// verifier, so that no key can be made.
void warnPasscodeCannotBeKept(QWizard &wizard);

// At Finish: builds the keys once through build(bool *passcodeFailed) and keeps them in made;
// when the passcode cannot be turned into its verifier, the user is told so, nothing is kept
// and false returned, so that the wizard stays.
template <typename Key, typename Build>
bool makeKeysOnce(QWizard &wizard, const Build &build, std::optional<std::vector<Key>> &made) {
  bool passcodeFailed = false;
  std::vector<Key> keys = build(&passcodeFailed);
  if (passcodeFailed) {
    warnPasscodeCannotBeKept(wizard);
    return false;
  }
  made = std::move(keys);
  return true;
}

// Before the wizard finishes: true unless restricted hours are no valid window, in which case
// the user is told that the key cannot be made, and the wizard stays.
bool hoursCanBeKept(QWizard &wizard);

// One key per user item, in list order: the template that buildTemplate(bool *failed) makes,
// the document or folder that setItem writes, and the user the item holds. No keys when there
// is no item or when the template failed (its passcode could not be turned into a verifier, or
// its hours are no valid window; then passcodeFailed, when given, is set); the template is only
// built when there is an item.
template <typename Reader, typename Writer, typename BuildTemplate, typename SetItem>
auto keysForUsers(const QList<QListWidgetItem *> &items, const BuildTemplate &buildTemplate, const SetItem &setItem,
                  bool *passcodeFailed = nullptr) -> std::vector<decltype(buildTemplate(nullptr))> {
  using Key = decltype(buildTemplate(nullptr));
  if (passcodeFailed != nullptr)
    *passcodeFailed = false;
  if (items.isEmpty())
    return {};
  bool failed = false;
  const Key keyTemplate = buildTemplate(&failed);
  if (failed) {
    if (passcodeFailed != nullptr)
      *passcodeFailed = true;
    return {};
  }
  std::vector<Key> keys;
  const Reader templateReader(keyTemplate);
  for (const QListWidgetItem *item : items) {
    Key key;
    Writer writer(key);
    writer.assign(templateReader);
    setItem(writer);
    const User user = qvariant_cast<User>(item->data(UserDataRole));
    writer.setUserId(user.user_id());
    writer.setUserLastName(user.user_last_name());
    writer.setUserFirstName(user.user_first_name());
    writer.setUserMiddleName(user.user_middle_name());
    keys.push_back(key);
  }
  return keys;
}

}  // namespace KeyTemplateFields
