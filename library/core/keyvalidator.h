#pragma once

#include "securitydescriptorbits.h"

#include <boost/date_time/local_time/local_time.hpp>

#include <cstdint>

// Evaluates a key once, when constructed, into a word of KeyCondition flags; 0 means the key
// may be used now. The month and weekday follow the computer's own clock; the active hours
// are counted in the key's region. Hours, session date and expiration date that are no such
// texts (readDate and its kin, keyreadersupport.h) and a clock the C runtime cannot convert
// throw; nothing is caught here.
template <typename Reader>
class KeyValidator {
public:
  KeyValidator(const Reader &reader, const boost::local_time::tz_database &database);
  virtual ~KeyValidator();

  std::uint32_t conditions() const { return m_conditions; }

protected:
  void addCondition(KeyCondition condition) { m_conditions |= condition; }

private:
  std::uint32_t m_conditions = 0;
  const boost::local_time::tz_database &m_database;
};

class DocumentKeyReader;
class FolderKeyReader;
extern template class KeyValidator<DocumentKeyReader>;
extern template class KeyValidator<FolderKeyReader>;
