#pragma once

#include "securitydescriptorbits.h"

#include "documentkey.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DocumentKeyReader;

// A write view over a document key the caller keeps alive. Every descriptor setter creates
// an absent descriptor first and marks the field it writes present.
class DocumentKeyWriter : public DocumentKeyProxy {
public:
  explicit DocumentKeyWriter(DocumentKey &key);
  ~DocumentKeyWriter() override;

  void setDocumentId(std::uint32_t id);  // 0 is ignored
  void setDocumentName(const std::string &name);
  void setDocumentRevision(const std::string &revision);
  void setUserId(std::uint32_t id);                   // 0 is ignored
  void setUserLastName(const std::string &name);      // an empty name is ignored
  void setUserFirstName(const std::string &name);
  void setUserMiddleName(const std::string &name);

  void setActive(bool value);
  void setActiveInJanuary(bool value);
  void setActiveInFebruary(bool value);
  void setActiveInMarch(bool value);
  void setActiveInApril(bool value);
  void setActiveInMay(bool value);
  void setActiveInJune(bool value);
  void setActiveInJuly(bool value);
  void setActiveInAugust(bool value);
  void setActiveInSeptember(bool value);
  void setActiveInOctober(bool value);
  void setActiveInNovember(bool value);
  void setActiveInDecember(bool value);
  void setActiveOnSunday(bool value);
  void setActiveOnMonday(bool value);
  void setActiveOnTuesday(bool value);
  void setActiveOnWednesday(bool value);
  void setActiveOnThursday(bool value);
  void setActiveOnFriday(bool value);
  void setActiveOnSaturday(bool value);
  void setActiveFrom(const std::string &timeOfDay);
  void setActiveTo(const std::string &timeOfDay);
  void setActiveRegion(const std::string &region);
  void setPassword(const std::string &verifier);
  void setSessionDuration(std::uint32_t seconds);
  void setExpirationDate(const std::string &dateTime);

  // One bit of a bit set. Throw std::out_of_range for bit 64 and up and
  // std::overflow_error when setting 32 to 63; the key is then left as it was.
  void setPermission(std::size_t bit, bool value);
  void setAudit(std::size_t bit, bool value);
  void setExpirationAction(std::size_t bit, bool value);

  // Copies the fields the source holds (ids other than 0, a non-empty last name, the names,
  // description, document name, active bits, hours, region, passcode, permission bits 0 to
  // 11, session duration, expiration date and revision). Never copies the properties,
  // creation date, audits, session date or expiration actions.
  DocumentKeyWriter &assign(const DocumentKeyReader &source);

private:
  void setActiveBit(unsigned bit, bool value);

  DocumentKey *m_key;
};
