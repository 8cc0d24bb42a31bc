/*
 * Loads a parsed form tree into a live component tree. TFormLoader marks each component as loading
 * when it reaches it and applies the root object's properties to the existing root. It creates
 * each nested object through the class registry with &Root_ and reads children depth-first, then
 * resolves the component references that had to wait. On success Loaded runs on every component
 * begun, in that order; on any exception each of them has loading switched off and the exception
 * goes on.
 */
#include "platform/core/FormReader.h"

#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Properties.h"
#include "platform/core/Resources.h"

namespace {

class TFormLoader {
 public:
  // Ctx_ gets the root so that handler names and component references are looked up there.
  explicit TFormLoader(TComponent& root) : Root_(root), Ctx_(root) {}

  void Load(const TFormObject& form) {
    // Begun before anything else, so the root heads Loading_ and is the first to get Loaded.
    Begin(Root_);
    try {
      Ctx_.Line = form.Line;
      if (!form.Name.empty()) Rename(Root_, form.Name);
      ApplyProperties(Root_, form);
      for (const TFormObject& child : form.Children) ReadChild(child, Root_);
      // Runs only after every child exists, so a reference to a component later in the file
      // resolves here; a name still unknown fails.
      Ctx_.ResolveReferences();
    } catch (...) {
      // A failed load never calls Loaded; it only clears the loading flag of each component begun
      // so far.
      for (TComponent* c : Loading_) c->SetLoading(false);
      throw;
    }
    // Loading_ order is root first, then each child before its own children, in file order.
    for (TComponent* c : Loading_) c->Loaded();
  }

 private:
  TComponent& Root_;
  TReadContext Ctx_;
  std::vector<TComponent*> Loading_;

  void Begin(TComponent& c) {
    c.SetLoading(true);
    Loading_.push_back(&c);
  }

  // Turns a rejected name (EComponentError) into an EFilerError carrying the object's line.
  void Rename(TComponent& c, const std::string& name) {
    try {
      c.SetName(name);
    } catch (const EComponentError& e) {
      Ctx_.Fail(e.Message);
    }
  }

  void ReadChild(const TFormObject& object, TComponent& parent) {
    Ctx_.Line = object.Line;
    const TComponentFactory* factory = FindComponentClass(object.ClassName);
    // Fail throws, so a null factory is never called.
    if (factory == nullptr) Ctx_.Fail("Class " + object.ClassName + " not found");
    TComponent* component = (*factory)(&Root_);
    // Begun before parent and name are set, so those calls already see the component as loading.
    Begin(*component);
    component->SetParentComponent(&parent);
    if (!object.Name.empty()) {
      Rename(*component, object.Name);
      // Only WrongType is an error; any other binding result is accepted.
      if (Root_.BindField(object.Name, component) == TComponent::TFieldBinding::WrongType)
        Ctx_.Fail("Component " + object.Name + " (" + object.ClassName + ") does not fit the field " +
                  object.Name + " of " + Root_.ClassName());
    }
    ApplyProperties(*component, object);
    for (const TFormObject& child : object.Children) ReadChild(child, *component);
  }

  void ApplyProperties(TComponent& component, const TFormObject& object) {
    for (const TFormProperty& property : object.Properties) ApplyProperty(component, property);
  }

  // Walks a dotted name through sub-objects; a class may also publish a dotted name itself.
  void ApplyProperty(TPersistent& top, const TFormProperty& property) {
    // Example: "Font.Height" on an object of class TA: "Font.Height" is not found in TA's table,
    // the dot is at 4, "Font" is an Object property, so path becomes "TA.Font" and "Height" is
    // looked up in the font's table, giving Where "TA.Font.Height".
    Ctx_.Line = property.Line;
    TPersistent* target = &top;
    std::string_view rest = property.Name;
    std::string path = top.ClassName();
    while (true) {
      const TPropertyTable& table = target->PublishedProperties();
      // The whole remaining name is tried before splitting, so a class that publishes a dotted
      // name itself takes it.
      if (const TPropertyInfo* info = table.Find(rest)) {
        Ctx_.Where = path + "." + info->Name;
        info->Read(*target, property.Value, Ctx_);
        return;
      }
      size_t dot = rest.find('.');
      if (dot == std::string_view::npos) break;
      const TPropertyInfo* head = table.Find(rest.substr(0, dot));
      // An unknown or non-object head stops the walk; the current target and the rest of the name
      // then go to DefineProperties.
      if (head == nullptr || head->Kind != TPropertyKind::Object) break;
      TPersistent* sub = head->SubObject(*target);
      if (sub == nullptr) Ctx_.Fail("Property " + path + "." + head->Name + " has no object");
      path += "." + head->Name;
      target = sub;
      rest = rest.substr(dot + 1);
    }
    if (ApplyDefined(*target, rest, property.Value, path)) return;
    // The message names the top class and the full dotted name, not the sub-object reached.
    Ctx_.Fail("Property " + std::string(top.ClassName()) + "." + property.Name + " does not exist");
  }

  bool ApplyDefined(TPersistent& target, std::string_view name, const TFormValue& value,
                    const std::string& path) {
    Ctx_.Where = path + "." + std::string(name);
    // The finder is handed to DefineProperties as the filer; its result says whether any defined
    // property had this name.
    TPropertyFinder finder{std::string(name), value};
    target.DefineProperties(finder);
    if (finder.NeedsBinary()) Ctx_.Fail("Property " + Ctx_.Where + " needs binary data in braces");
    return finder.Found();
  }
};

}  // namespace

void ReadForm(TComponent& Root, const TFormObject& Form) { TFormLoader(Root).Load(Form); }

void ReadForm(TComponent& Root, std::string_view Text) { ReadForm(Root, ParseForm(Text)); }

void ReadFormResource(TComponent& Root, std::string_view ResourceName) {
  std::optional<std::string_view> text = FindResource(ResourceName);
  // This error carries no "Line N:" prefix, as nothing has been parsed yet.
  if (!text) throw EFilerError("Resource " + std::string(ResourceName) + " not found");
  ReadForm(Root, *text);
}
