/*
 * Adds NoPermission to the base validator's conditions when the folder key does not grant View,
 * decided once at construction.
 */
#include "folderkeyvalidator.h"

FolderKeyValidator::FolderKeyValidator(const FolderKey &key, const boost::local_time::tz_database &database)
    : KeyValidator<FolderKeyReader>(FolderKeyReader(key), database) {
  if (!FolderKeyReader(key).hasPermission(FolderPermission::View))
    addCondition(NoPermission);
}

FolderKeyValidator::~FolderKeyValidator() = default;
