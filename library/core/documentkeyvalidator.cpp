/*
 * Adds NoPermission when the key lacks the View bit, after the base constructor has set up the
 * shared conditions.
 */
#include "documentkeyvalidator.h"

DocumentKeyValidator::DocumentKeyValidator(const DocumentKey &key, const boost::local_time::tz_database &database)
    : KeyValidator<DocumentKeyReader>(DocumentKeyReader(key), database) {
  if (!DocumentKeyReader(key).hasPermission(DocumentPermission::View))
    addCondition(NoPermission);
}

DocumentKeyValidator::~DocumentKeyValidator() = default;
