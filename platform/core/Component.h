#pragma once
// Components: objects with an owner that frees them, a name the form files use, and the
// bindings a form class offers its form file (handlers and fields by name).

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

enum class TOperation { opInsert, opRemove };

// Component names and handler names compare with ASCII letters case-insensitively, as the
// form files treat them.
bool SameText(std::string_view a, std::string_view b);
struct TTextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class TComponent : public TPersistent {
 public:
  // With an owner, the owner takes the new component into its list and frees it with itself:
  // `new TTimer(this)` is how a form makes a part it owns.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const char* ClassName() const override { return "TComponent"; }
  const TPropertyTable& PublishedProperties() const override;

  const std::string& Name() const { return Name_; }
  // Raises EComponentError for a name that is not an identifier or that another component
  // of the same owner already has.
  void SetName(const std::string& NewName);
  int32_t Tag() const { return Tag_; }
  void SetTag(int32_t Value) { Tag_ = Value; }

  TComponent* Owner() const { return Owner_; }
  int ComponentCount() const { return int(Components_.size()); }
  TComponent* Components(int Index) const;  // EListError outside 0..ComponentCount-1
  TComponent* FindComponent(std::string_view ComponentName) const;

  // Frees the owned components, newest first. The destructor does it too; a class whose
  // components use its own members while they go calls it first in its destructor.
  void DestroyComponents();

  // Told about every component that joins (opInsert) or leaves (opRemove) this component's
  // owner; an override drops its references to a leaving component and calls the base,
  // which passes the news on to the owned components.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // A form file gives a nested object its enclosing object; controls take it as their parent.
  virtual void SetParentComponent(TComponent* /*Parent*/) {}
  // The enclosing object a form writer nests this component in; nullptr means the owner.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Called once every property and reference of the whole form has been applied.
  virtual void Loaded();
  bool IsLoading() const { return Loading_; }
  bool IsDestroying() const { return Destroying_; }
  void SetLoading(bool Value) { Loading_ = Value; }

  // A form class names its event handlers with their exact event type, so that a form file's
  // `OnTimer = timerPauseTimer` can bind them:
  //   RegisterHandler<TNotifyEvent>("timerPauseTimer", [this](auto* Sender) { timerPauseTimer(Sender); });
  template <class Event>
  void RegisterHandler(std::string HandlerName, std::type_identity_t<Event> Handler) {
    Bindings().Handlers[std::move(HandlerName)] = std::any(std::move(Handler));
  }
  // ... and its component fields, which the form reader sets when it makes that component.
  template <class T>
  void RegisterField(std::string FieldName, T*& Field) {
    Bindings().Fields[std::move(FieldName)] = [&Field](TComponent* c) {
      T* typed = dynamic_cast<T*>(c);
      if (typed == nullptr) return false;
      Field = typed;
      return true;
    };
  }
  const std::any* FindHandler(std::string_view HandlerName) const;
  enum class TFieldBinding { NoField, Bound, WrongType };
  TFieldBinding BindField(std::string_view FieldName, TComponent* Component);

 private:
  struct TFormBindings {
    std::map<std::string, std::any, TTextLess> Handlers;
    std::map<std::string, std::function<bool(TComponent*)>, TTextLess> Fields;
  };
  TFormBindings& Bindings();

  void InsertComponent(TComponent* AComponent);
  // Hands back ownership of a component that is being destroyed by someone else.
  void ReleaseComponent(TComponent* AComponent);

  TComponent* Owner_ = nullptr;
  std::vector<std::unique_ptr<TComponent>> Components_;
  std::string Name_;
  int32_t Tag_ = 0;
  bool Loading_ = false;
  bool Destroying_ = false;
  std::unique_ptr<TFormBindings> Bindings_;
};
