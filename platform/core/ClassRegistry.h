#pragma once
// Class names a form file may use, each with the factory that makes such a component for an
// owner. The program registers its classes once at start, before it reads any form:
//   RegisterComponentClass<TSprite>("TSprite");

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

// Makes a component owned by Owner (which frees it) and returns it.
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory);

template <class T>
void RegisterComponentClass(const std::string& ClassName) {
  RegisterComponentClass(ClassName, [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}

// nullptr when the name is not registered.
const TComponentFactory* FindComponentClass(std::string_view ClassName);
