#pragma once

#include "folderkeyreader.h"
#include "keyvalidator.h"

// A folder key's conditions now, NoPermission included when the View bit is clear.
class FolderKeyValidator : public KeyValidator<FolderKeyReader> {
public:
  FolderKeyValidator(const FolderKey &key, const boost::local_time::tz_database &database);
  ~FolderKeyValidator() override;
};
