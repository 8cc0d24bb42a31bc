#pragma once
// The other direction of a form file: a live form as a tree (WriteForm turns it into text).

#include "platform/core/Component.h"
#include "platform/core/FormFile.h"

// The root and every named component it owns, in creation order, each nested in its
// GetParentComponent (or directly in the root). Properties come in table order with their
// sub-objects' properties in place, then what DefineProperties stores. Properties without a
// getter, and events (a handler has no name once bound), are not written.
TFormObject ComponentToForm(const TComponent& Root);
