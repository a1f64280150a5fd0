#pragma once

#include "documentkeyreader.h"
#include "keyvalidator.h"

// A document key's conditions now, NoPermission included when the View bit is clear.
class DocumentKeyValidator : public KeyValidator<DocumentKeyReader> {
public:
  DocumentKeyValidator(const DocumentKey &key, const boost::local_time::tz_database &database);
  ~DocumentKeyValidator() override;
};
