#include "platform/core/ComponentWriter.h"

#include <map>
#include <string>

#include "platform/core/Filer.h"
#include "platform/core/Properties.h"

namespace {

void WriteProperties(TPersistent& object, const std::string& prefix, TFormObject& out) {
  for (const TPropertyInfo& info : object.PublishedProperties().Items()) {
    if (info.Kind == TPropertyKind::Object) {
      if (TPersistent* sub = info.SubObject(object)) WriteProperties(*sub, prefix + info.Name + ".", out);
      continue;
    }
    if (!info.Write) continue;
    if (std::optional<TFormValue> value = info.Write(object))
      out.Properties.push_back({prefix + info.Name, std::move(*value), 0});
  }
  TPropertyCollector defined;
  object.DefineProperties(defined);
  for (auto& [name, value] : defined.Values) out.Properties.push_back({prefix + name, std::move(value), 0});
}

TFormObject ObjectFor(const TComponent& component) {
  TFormObject object;
  object.Name = component.Name();
  object.ClassName = component.ClassName();
  // Reading a value never changes the object; the tables take non-const objects because
  // a sub-object getter is the same function the reader uses to reach it.
  WriteProperties(const_cast<TComponent&>(component), "", object);
  return object;
}

// Nests the owned components under their parents; the children of a component are
// gathered first so that the tree is built bottom-up without pointers into moving vectors.
TFormObject Nest(const TComponent& component,
                 const std::multimap<const TComponent*, const TComponent*>& children) {
  TFormObject object = ObjectFor(component);
  auto [first, last] = children.equal_range(&component);
  for (auto it = first; it != last; ++it) object.Children.push_back(Nest(*it->second, children));
  return object;
}

}  // namespace

TFormObject ComponentToForm(const TComponent& Root) {
  std::multimap<const TComponent*, const TComponent*> children;
  for (int i = 0; i < Root.ComponentCount(); ++i) {
    const TComponent* c = Root.Components(i);
    if (c->Name().empty()) continue;
    const TComponent* parent = c->GetParentComponent();
    bool parentWritten = parent != nullptr && parent != &Root && parent->Owner() == &Root && !parent->Name().empty();
    children.emplace(parentWritten ? parent : &Root, c);
  }
  return Nest(Root, children);
}
