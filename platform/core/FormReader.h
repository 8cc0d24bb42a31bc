#pragma once
// Reading a form file into a live form: the root object's properties go to the existing root
// component; every nested object becomes a new component made through the class registry,
// owned by the root, with its enclosing object as parent component.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/FormFile.h"

// Properties are applied in stored order; dotted names go to sub-objects; names a class does
// not publish go to its DefineProperties. Component references are set once every component
// exists, then every component read (the root first) gets Loaded. Raises EFilerError
// "Line N: ..." naming an unknown class, property, handler or component.
void ReadForm(TComponent& Root, const TFormObject& Form);
void ReadForm(TComponent& Root, std::string_view Text);

// The form compiled into the program under that name (Resources.h).
void ReadFormResource(TComponent& Root, std::string_view ResourceName);
