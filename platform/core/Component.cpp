/*
 * Keeps a tree of owned components: a constructor given an owner appends the new object to that
 * owner's list of unique pointers, and the owner's destructor frees the list newest first. A
 * component destroyed on its own hands its pointer back through ReleaseComponent, so it is never
 * freed twice. Each insertion and removal reaches the owner's Notification, whose base version
 * passes it down to every owned component. Names are checked against the owner's other components
 * with ASCII case folding, and the form bindings are created only when a class first registers a
 * handler or field.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Properties.h"

namespace {

// Only a-z are folded, so bytes of multi-byte UTF-8 characters pass through unchanged and compare
// as they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool IsValidIdent(std::string_view name) {
  if (name.empty()) return false;
  auto identStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!identStart(name[0])) return false;
  return std::all_of(name.begin(), name.end(),
                     [&](char c) { return identStart(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

// Sizes are compared first so std::equal never reads past b; 'Timer1' equals 'TIMER1' but not
// 'Timer12'.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// Transparent ordering for the binding maps: a string_view lookup needs no temporary std::string,
// and 'btnOK' and 'BtnOk' fall into one slot.
bool TTextLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return UpperAscii(x) < UpperAscii(y); });
}

TComponent::TComponent(TComponent* AOwner) {
  // From here the owner's list holds this object, and the owner's destructor frees it.
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Set before the owned components go, so overrides reached while they are freed can check
  // IsDestroying().
  Destroying_ = true;
  DestroyComponents();
  // Takes this object's unique_ptr out of the owner's list without deleting it a second time.
  if (Owner_ != nullptr) Owner_->ReleaseComponent(this);
}

const TPropertyTable& TComponent::PublishedProperties() const {
  // Built once on first use; Tag is stored only when it is nonzero.
  static const TPropertyTable Table =
      TProperties<TComponent>(TPersistent::PublishedProperties())
          .Integer("Tag", &TComponent::Tag, &TComponent::SetTag)
          .StoredWhen([](const TComponent& c) { return c.Tag() != 0; });
  return Table;
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == Name_) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // An empty name skips the uniqueness check, so any number of unnamed siblings may coexist; the
  // match ignores case, so 'Button1' clashes with 'BUTTON1'.
  if (!NewName.empty() && Owner_ != nullptr) {
    TComponent* other = Owner_->FindComponent(NewName);
    if (other != nullptr && other != this)
      throw EComponentError("A component named " + NewName + " already exists");
  }
  Name_ = NewName;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError();
  return Components_[size_t(Index)].get();
}

TComponent* TComponent::FindComponent(std::string_view ComponentName) const {
  // Unnamed components are never found, even though each of them has an empty name.
  if (ComponentName.empty()) return nullptr;
  for (const auto& c : Components_)
    if (SameText(c->Name_, ComponentName)) return c.get();
  return nullptr;
}

void TComponent::DestroyComponents() {
  while (!Components_.empty()) {
    // Taking the last pointer each time frees the newest component first.
    std::unique_ptr<TComponent> last = std::move(Components_.back());
    Components_.pop_back();
    // Already out of the list, so its destructor has nothing to hand back.
    last->Owner_ = nullptr;
    // Sent while the component still lives, so overrides can drop their references before it is
    // deleted.
    Notification(last.get(), TOperation::opRemove);
    last.reset();
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  for (const auto& c : Components_) c->Notification(AComponent, Operation);
}

void TComponent::Loaded() { Loading_ = false; }

void TComponent::InsertComponent(TComponent* AComponent) {
  // The unique_ptr now owns the component; Owner_ is set before any Notification runs.
  Components_.emplace_back(AComponent);
  AComponent->Owner_ = this;
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::ReleaseComponent(TComponent* AComponent) {
  auto it = std::find_if(Components_.begin(), Components_.end(),
                         [&](const auto& c) { return c.get() == AComponent; });
  // A component not in the list is ignored.
  if (it == Components_.end()) return;
  (void)it->release();
  Components_.erase(it);
  AComponent->Owner_ = nullptr;
  Notification(AComponent, TOperation::opRemove);
}

const std::any* TComponent::FindHandler(std::string_view HandlerName) const {
  if (!Bindings_) return nullptr;
  auto it = Bindings_->Handlers.find(HandlerName);
  return it == Bindings_->Handlers.end() ? nullptr : &it->second;
}

TComponent::TFieldBinding TComponent::BindField(std::string_view FieldName, TComponent* Component) {
  if (!Bindings_) return TFieldBinding::NoField;
  auto it = Bindings_->Fields.find(FieldName);
  if (it == Bindings_->Fields.end()) return TFieldBinding::NoField;
  // The registered setter does a dynamic_cast; a component of another class leaves the field
  // untouched and gives WrongType.
  return it->second(Component) ? TFieldBinding::Bound : TFieldBinding::WrongType;
}

TComponent::TFormBindings& TComponent::Bindings() {
  // Created lazily, so a component that registers nothing carries only a null pointer.
  if (!Bindings_) Bindings_ = std::make_unique<TFormBindings>();
  return *Bindings_;
}
