/*
 * Default copy protocol: Assign hands a non-null source to its AssignTo, which raises
 * EConvertError unless overridden; DefineProperties declares nothing.
 */
#include "platform/core/Persistent.h"

#include "platform/core/Exceptions.h"

void TPersistent::Assign(const TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError::CannotAssign("nil", ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError::CannotAssign(ClassName(), Dest != nullptr ? Dest->ClassName() : "nil");
}
