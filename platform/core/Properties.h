#pragma once
// Published properties: a table per class, in declared order with the inherited ones first,
// saying how a form file's value reaches the object (and, optionally, how to read it back).
//
//   const TPropertyTable& TTimer::PublishedProperties() const {
//     static const TPropertyTable Table = TProperties<TTimer>(TComponent::PublishedProperties())
//         .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
//         .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval)
//         .Event("OnTimer", &TTimer::OnTimer);
//     return Table;
//   }

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FormFile.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

enum class TPropertyKind {
  Integer, Boolean, Float, String, Enumeration, Set, Color, Component, Event, Object, Strings
};

// An enumeration's values as a form writes them ("bsDialog"). A plain list numbers the
// names from 0; pairs give the values explicitly.
class TEnumNames {
 public:
  TEnumNames(std::initializer_list<const char*> ordered);
  TEnumNames(std::initializer_list<std::pair<const char*, int>> named);
  std::optional<int> ValueOf(std::string_view name) const;  // ASCII case ignored
  const std::string* NameOf(int value) const;

 private:
  std::vector<std::pair<std::string, int>> Names_;
};

// The colour identifiers (clBlue, clWindowText, ...).
const TEnumNames& ColorNames();

// What a property setter needs from the reader: the root's handlers, a place to leave
// component references until every component exists, and where in the file it is.
class TReadContext {
 public:
  explicit TReadContext(TComponent& root) : Root(root) {}

  TComponent& Root;
  std::string Where;  // "TSprite.SpriteBox", for messages
  int Line = 0;

  // EFilerError "Line N: message".
  [[noreturn]] void Fail(const std::string& message) const;
  // The root's handler of that name; an unknown name fails.
  const std::any& Handler(std::string_view name) const;
  // Sets a reference at once when the component already exists, so that a part joins an
  // earlier part (a sprite its box) before its later properties are applied; a forward
  // reference waits for ResolveReferences. Assign returns false when the component found is
  // of the wrong class.
  void SetReference(std::string componentName, std::function<bool(TComponent*)> assign);
  void ResolveReferences();

 private:
  struct TFixup {
    std::string Name;
    std::string Where;
    int Line;
    std::function<bool(TComponent*)> Assign;
  };
  std::vector<TFixup> Fixups_;

  TComponent* Find(std::string_view name) const;
  void Apply(const TFixup& fixup, TComponent* target) const;
};

struct TPropertyInfo {
  std::string Name;
  TPropertyKind Kind = TPropertyKind::Integer;
  // Applies a form value; raises through the context when the value does not fit.
  std::function<void(TPersistent&, const TFormValue&, TReadContext&)> Read;
  // The value to store, nullopt when it is not stored now; empty when it is never written.
  std::function<std::optional<TFormValue>(const TPersistent&)> Write;
  // For Object properties: the sub-object whose own properties dotted names reach.
  std::function<TPersistent*(TPersistent&)> SubObject;
};

class TPropertyTable {
 public:
  const TPropertyInfo* Find(std::string_view name) const;  // ASCII case ignored
  const std::vector<TPropertyInfo>& Items() const { return Items_; }
  // A name declared again by a subclass replaces the inherited entry in its place.
  void Add(TPropertyInfo info);

 private:
  std::vector<TPropertyInfo> Items_;
};

namespace PropertyDetail {

int64_t ReadInteger(const TFormValue& v, const TReadContext& ctx);
bool ReadBoolean(const TFormValue& v, const TReadContext& ctx);
double ReadFloat(const TFormValue& v, const TReadContext& ctx);
std::string ReadString(const TFormValue& v, const TReadContext& ctx);
int ReadEnum(const TFormValue& v, const TEnumNames& names, const TReadContext& ctx);
uint32_t ReadSet(const TFormValue& v, const TEnumNames& names, const TReadContext& ctx);
TColor ReadColor(const TFormValue& v, const TReadContext& ctx);
std::vector<std::string> ReadStrings(const TFormValue& v, const TReadContext& ctx);
std::string ReadIdentifier(const TFormValue& v, const TReadContext& ctx);
[[noreturn]] void OutOfRange(const TReadContext& ctx, int64_t value);

TFormValue WriteEnum(int value, const TEnumNames& names);
TFormValue WriteSet(uint32_t bits, const TEnumNames& names);
TFormValue WriteColor(TColor color);
TFormValue WriteBoolean(bool value);
TFormValue WriteStrings(const std::vector<std::string>& lines);

template <class T>
T InRange(int64_t value, const TReadContext& ctx) {
  if constexpr (std::is_integral_v<T>) {
    if (value < int64_t(std::numeric_limits<T>::min()) ||
        (value > 0 && uint64_t(value) > uint64_t(std::numeric_limits<T>::max())))
      OutOfRange(ctx, value);
  }
  return static_cast<T>(value);
}

// The value type a setter takes: from a member function, a function or a non-generic
// lambda taking (object, value); void when it cannot be seen.
template <class F, class = void>
struct TSetterArg {
  using type = void;
};
template <class B, class R, class A>
struct TSetterArg<R (B::*)(A), void> {
  using type = std::remove_cvref_t<A>;
};
template <class B, class R, class A>
struct TSetterArg<R (B::*)(A) noexcept, void> {
  using type = std::remove_cvref_t<A>;
};
template <class B, class R, class O, class A>
struct TSetterArg<R (B::*)(O, A) const, void> {
  using type = std::remove_cvref_t<A>;
};
template <class B, class R, class O, class A>
struct TSetterArg<R (B::*)(O, A), void> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class O, class A>
struct TSetterArg<R (*)(O, A), void> {
  using type = std::remove_cvref_t<A>;
};
template <class F>
struct TSetterArg<F, std::void_t<decltype(&F::operator())>> : TSetterArg<decltype(&F::operator())> {};

template <class F, class Fallback>
using SetterArgOr = std::conditional_t<std::is_void_v<typename TSetterArg<F>::type>, Fallback,
                                       typename TSetterArg<F>::type>;

template <class T>
TPersistent* AsPersistent(T&& x) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>) {
    return x;
  } else if constexpr (requires { x.get(); }) {
    return x.get();  // the std::unique_ptr that owns the sub-object
  } else {
    return &x;
  }
}

template <class T>
uint32_t SetBits(const T& value) {
  if constexpr (requires { value.to_ulong(); }) {
    return uint32_t(value.to_ulong());
  } else {
    return static_cast<uint32_t>(value);
  }
}

}  // namespace PropertyDetail

// Builds a class's table; every method adds one property and returns the builder.
// Getters take (const C&), setters (C&, value): member functions, or lambdas. A getter may be
// nullptr when nothing writes this property back.
template <class C>
class TProperties {
 public:
  explicit TProperties(const TPropertyTable& inherited) : Table_(inherited) {}
  operator const TPropertyTable&() const { return Table_; }

  template <class GetF, class SetF>
  TProperties& Integer(std::string name, GetF get, SetF set) {
    using T = PropertyDetail::SetterArgOr<SetF, int32_t>;
    return Add(std::move(name), TPropertyKind::Integer,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, PropertyDetail::InRange<T>(PropertyDetail::ReadInteger(v, ctx), ctx));
               },
               Getter(get, [](const auto& x) { return TFormValue::MakeInteger(int64_t(x)); }));
  }

  template <class GetF, class SetF>
  TProperties& Boolean(std::string name, GetF get, SetF set) {
    return Add(std::move(name), TPropertyKind::Boolean,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, PropertyDetail::ReadBoolean(v, ctx));
               },
               Getter(get, [](const auto& x) { return PropertyDetail::WriteBoolean(bool(x)); }));
  }

  template <class GetF, class SetF>
  TProperties& Float(std::string name, GetF get, SetF set) {
    return Add(std::move(name), TPropertyKind::Float,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, PropertyDetail::ReadFloat(v, ctx));
               },
               Getter(get, [](const auto& x) { return TFormValue::MakeFloat(double(x)); }));
  }

  template <class GetF, class SetF>
  TProperties& String(std::string name, GetF get, SetF set) {
    return Add(std::move(name), TPropertyKind::String,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, PropertyDetail::ReadString(v, ctx));
               },
               Getter(get, [](const auto& x) { return TFormValue::MakeString(std::string(x)); }));
  }

  // Identifiers from names, e.g. .Enum("HitTest", &TSprite::GetHitTest, &TSprite::SetHitTest, HitTestNames)
  // (names must outlive the table: give a static).
  template <class GetF, class SetF>
  TProperties& Enum(std::string name, GetF get, SetF set, const TEnumNames& names) {
    using E = PropertyDetail::SetterArgOr<SetF, int>;
    return Add(std::move(name), TPropertyKind::Enumeration,
               [set, &names](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, static_cast<E>(PropertyDetail::ReadEnum(v, names, ctx)));
               },
               Getter(get, [&names](const auto& x) { return PropertyDetail::WriteEnum(int(x), names); }));
  }

  // [a, b] with bit n for the element whose value in names is n. The setter's type is built
  // from the bit mask (an integer, an enum-flag type or std::bitset).
  template <class GetF, class SetF>
  TProperties& Set(std::string name, GetF get, SetF set, const TEnumNames& names) {
    using T = PropertyDetail::SetterArgOr<SetF, uint32_t>;
    return Add(std::move(name), TPropertyKind::Set,
               [set, &names](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, T(PropertyDetail::ReadSet(v, names, ctx)));
               },
               Getter(get, [&names](const auto& x) {
                 return PropertyDetail::WriteSet(PropertyDetail::SetBits(x), names);
               }));
  }

  template <class GetF, class SetF>
  TProperties& Color(std::string name, GetF get, SetF set) {
    return Add(std::move(name), TPropertyKind::Color,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, PropertyDetail::ReadColor(v, ctx));
               },
               Getter(get, [](const auto& x) { return PropertyDetail::WriteColor(TColor(x)); }));
  }

  // A reference to another component of the form (set at once when it exists already, else
  // once every component exists). The setter takes a pointer to the class the referred
  // component must have.
  template <class GetF, class SetF>
  TProperties& Component(std::string name, GetF get, SetF set) {
    using T = std::remove_pointer_t<PropertyDetail::SetterArgOr<SetF, TComponent*>>;
    return Add(std::move(name), TPropertyKind::Component,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::string target = PropertyDetail::ReadIdentifier(v, ctx);
                 if (SameText(target, "nil")) {
                   std::invoke(set, o, static_cast<T*>(nullptr));
                   return;
                 }
                 ctx.SetReference(std::move(target), [set, &o](TComponent* c) {
                   T* typed = dynamic_cast<T*>(c);
                   if (typed == nullptr) return false;
                   std::invoke(set, o, typed);
                   return true;
                 });
               },
               Getter(get, [](const auto& x) -> std::optional<TFormValue> {
                 if (x == nullptr) return std::nullopt;
                 return TFormValue::MakeIdentifier(x->Name());
               }));
  }

  // An event member (a std::function), bound to the root's handler of the stored name, which
  // must have been registered with exactly this member's type.
  template <class E, class B>
  TProperties& Event(std::string name, E B::*member) {
    return Add(std::move(name), TPropertyKind::Event,
               [member](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::string handlerName = PropertyDetail::ReadIdentifier(v, ctx);
                 const E* handler = std::any_cast<E>(&ctx.Handler(handlerName));
                 if (handler == nullptr) ctx.Fail("Handler " + handlerName + " has the wrong type for " + ctx.Where);
                 o.*member = *handler;
               },
               nullptr);
  }

  // A sub-object (Font, Picture, FrameList) reached by dotted names: the getter returns a
  // pointer, a reference or the owning std::unique_ptr.
  template <class GetF>
  TProperties& Object(std::string name, GetF get) {
    TPropertyInfo info;
    info.Name = std::move(name);
    info.Kind = TPropertyKind::Object;
    info.Read = [](TPersistent&, const TFormValue&, TReadContext& ctx) {
      ctx.Fail("Property " + ctx.Where + " is an object; set its properties by name");
    };
    info.SubObject = [get](TPersistent& o) -> TPersistent* {
      return PropertyDetail::AsPersistent(std::invoke(get, static_cast<C&>(o)));
    };
    Table_.Add(std::move(info));
    return *this;
  }

  // A string list: ('line one' 'line two').
  template <class GetF, class SetF>
  TProperties& Strings(std::string name, GetF get, SetF set) {
    return Add(std::move(name), TPropertyKind::Strings,
               [set](C& o, const TFormValue& v, TReadContext& ctx) {
                 std::invoke(set, o, PropertyDetail::ReadStrings(v, ctx));
               },
               Getter(get, [](const auto& x) { return PropertyDetail::WriteStrings(x); }));
  }

  // The last property is written only when pred says so (a default value is not stored).
  TProperties& StoredWhen(std::function<bool(const C&)> pred) {
    TPropertyInfo info = Table_.Items().back();
    if (info.Write) {
      info.Write = [pred, write = info.Write](const TPersistent& o) -> std::optional<TFormValue> {
        if (!pred(static_cast<const C&>(o))) return std::nullopt;
        return write(o);
      };
    }
    Table_.Add(std::move(info));
    return *this;
  }

 private:
  TPropertyTable Table_;

  template <class Read>
  TProperties& Add(std::string name, TPropertyKind kind, Read read,
                   std::function<std::optional<TFormValue>(const TPersistent&)> write) {
    TPropertyInfo info;
    info.Name = std::move(name);
    info.Kind = kind;
    info.Read = [read](TPersistent& o, const TFormValue& v, TReadContext& ctx) {
      read(static_cast<C&>(o), v, ctx);
    };
    info.Write = std::move(write);
    Table_.Add(std::move(info));
    return *this;
  }

  template <class GetF, class Convert>
  static std::function<std::optional<TFormValue>(const TPersistent&)> Getter(GetF get, Convert convert) {
    if constexpr (std::is_same_v<GetF, std::nullptr_t>) {
      return nullptr;
    } else {
      return [get, convert](const TPersistent& o) -> std::optional<TFormValue> {
        return convert(std::invoke(get, static_cast<const C&>(o)));
      };
    }
  }
};
