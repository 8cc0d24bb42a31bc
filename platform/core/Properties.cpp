/*
 * Implements the name tables and value conversions behind published properties. TEnumNames maps
 * identifiers to integers and back, TPropertyTable holds a class's entries, and TReadContext keeps
 * the current line and Where for messages and holds component references back until
 * ResolveReferences. The PropertyDetail readers check a TFormValue's kind before converting and
 * fail through the context as EFilerError "Line N: ..."; the writers turn values back into
 * TFormValues.
 */
#include "platform/core/Properties.h"

#include "platform/core/Exceptions.h"

// Numbered by position: {"a", "b"} gives a = 0, b = 1.
TEnumNames::TEnumNames(std::initializer_list<const char*> ordered) {
  int value = 0;
  for (const char* name : ordered) Names_.emplace_back(name, value++);
}

TEnumNames::TEnumNames(std::initializer_list<std::pair<const char*, int>> named) {
  for (const auto& [name, value] : named) Names_.emplace_back(name, value);
}

// A linear search ignoring ASCII case; when a name appears twice, the first entry wins.
std::optional<int> TEnumNames::ValueOf(std::string_view name) const {
  for (const auto& [n, value] : Names_)
    if (SameText(n, name)) return value;
  return std::nullopt;
}

// The first name listed with that value; the pointer stays valid as long as this TEnumNames lives.
const std::string* TEnumNames::NameOf(int value) const {
  for (const auto& [n, v] : Names_)
    if (v == value) return &n;
  return nullptr;
}

const TEnumNames& ColorNames() {
  // A function-local static, built on the first call; NameOf gives the first name listed for a
  // value.
  static const TEnumNames names{
      {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
      {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple},
      {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver},
      {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
      {"clWhite", clWhite}, {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
      {"clActiveCaption", clSystemColor | 2}, {"clInactiveCaption", clSystemColor | 3},
      {"clMenu", clSystemColor | 4}, {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame},
      {"clMenuText", clSystemColor | 7}, {"clWindowText", clWindowText},
      {"clCaptionText", clSystemColor | 9}, {"clActiveBorder", clSystemColor | 10},
      {"clInactiveBorder", clSystemColor | 11}, {"clAppWorkSpace", clSystemColor | 12},
      {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
      {"clBtnText", clBtnText}, {"clInactiveCaptionText", clSystemColor | 19},
      {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", clSystemColor | 21},
      {"cl3DLight", clSystemColor | 22}, {"clInfoText", clSystemColor | 23},
      {"clInfoBk", clSystemColor | 24}, {"clNone", clNone}, {"clDefault", clDefault}};
  return names;
}

void TReadContext::Fail(const std::string& message) const {
  throw EFilerError("Line " + std::to_string(Line) + ": " + message);
}

const std::any& TReadContext::Handler(std::string_view name) const {
  const std::any* handler = Root.FindHandler(name);
  if (handler == nullptr)
    Fail("Handler " + std::string(name) + " for " + Where + " does not exist in " + Root.ClassName());
  return *handler;
}

// Where and Line are taken now, so a reference resolved later still reports the property's own
// place.
void TReadContext::SetReference(std::string componentName, std::function<bool(TComponent*)> assign) {
  TFixup fixup{std::move(componentName), Where, Line, std::move(assign)};
  if (TComponent* target = Find(fixup.Name)) {
    Apply(fixup, target);
  } else {
    Fixups_.push_back(std::move(fixup));
  }
}

// Each fixup restores its Where and Line before it can fail; a failure throws at once, and the
// list is cleared only after all of them have been applied.
void TReadContext::ResolveReferences() {
  for (const TFixup& fixup : Fixups_) {
    Where = fixup.Where;
    Line = fixup.Line;
    TComponent* target = Find(fixup.Name);
    if (target == nullptr) Fail("Component " + fixup.Name + " for " + Where + " does not exist");
    Apply(fixup, target);
  }
  Fixups_.clear();
}

TComponent* TReadContext::Find(std::string_view name) const {
  // The root is matched by its own name (SameText) before the search through Root.FindComponent.
  return SameText(name, Root.Name()) ? &Root : Root.FindComponent(name);
}

void TReadContext::Apply(const TFixup& fixup, TComponent* target) const {
  // Assign returns false when the component has the wrong class, and that becomes this error.
  if (!fixup.Assign(target))
    Fail("Component " + fixup.Name + " (" + target->ClassName() + ") does not fit " + fixup.Where);
}

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  for (const TPropertyInfo& info : Items_)
    if (SameText(info.Name, name)) return &info;
  return nullptr;
}

// Replacing in place keeps the inherited order, so an overridden property keeps its base position;
// new names go at the end.
void TPropertyTable::Add(TPropertyInfo info) {
  for (TPropertyInfo& existing : Items_) {
    if (SameText(existing.Name, info.Name)) {
      existing = std::move(info);
      return;
    }
  }
  Items_.push_back(std::move(info));
}

const TPropertyTable& TPersistent::PublishedProperties() const {
  // Classes that do not override this share one empty table.
  static const TPropertyTable empty;
  return empty;
}

namespace PropertyDetail {

namespace {

[[noreturn]] void Invalid(const TFormValue& v, const TReadContext& ctx) {
  std::string shown;
  switch (v.Kind) {
    case TFormValueKind::Integer: shown = std::to_string(v.Integer); break;
    case TFormValueKind::Identifier: shown = v.Text; break;
    // A string is shown in at most 40 bytes; floats, sets, lists and binary values appear only as
    // "this value".
    case TFormValueKind::String: shown = "'" + v.Text.substr(0, 40) + "'"; break;
    default: shown = "this value"; break;
  }
  ctx.Fail("Invalid value " + shown + " for " + ctx.Where);
}

}  // namespace

int64_t ReadInteger(const TFormValue& v, const TReadContext& ctx) {
  if (v.Kind != TFormValueKind::Integer) Invalid(v, ctx);
  return v.Integer;
}

// Only the identifiers True and False, in any case; an integer such as 1 is invalid.
bool ReadBoolean(const TFormValue& v, const TReadContext& ctx) {
  if (v.Kind == TFormValueKind::Identifier) {
    if (SameText(v.Text, "True")) return true;
    if (SameText(v.Text, "False")) return false;
  }
  Invalid(v, ctx);
}

double ReadFloat(const TFormValue& v, const TReadContext& ctx) {
  if (v.Kind == TFormValueKind::Float) return v.Float;
  // An integer is accepted where a float is expected: 3 becomes 3.0.
  if (v.Kind == TFormValueKind::Integer) return double(v.Integer);
  Invalid(v, ctx);
}

std::string ReadString(const TFormValue& v, const TReadContext& ctx) {
  if (v.Kind != TFormValueKind::String) Invalid(v, ctx);
  return v.Text;
}

std::string ReadIdentifier(const TFormValue& v, const TReadContext& ctx) {
  if (v.Kind != TFormValueKind::Identifier) Invalid(v, ctx);
  return v.Text;
}

int ReadEnum(const TFormValue& v, const TEnumNames& names, const TReadContext& ctx) {
  if (v.Kind == TFormValueKind::Identifier) {
    if (std::optional<int> value = names.ValueOf(v.Text)) return *value;
  }
  Invalid(v, ctx);
}

// Each element must name a value from 0 to 31: with a = 0 and b = 2, [a, b] gives bits 101, i.e.
// 5. A repeated element sets the same bit again.
uint32_t ReadSet(const TFormValue& v, const TEnumNames& names, const TReadContext& ctx) {
  if (v.Kind != TFormValueKind::Set) Invalid(v, ctx);
  uint32_t bits = 0;
  for (const std::string& item : v.Items) {
    std::optional<int> value = names.ValueOf(item);
    if (!value || *value < 0 || *value > 31) ctx.Fail("Invalid set element " + item + " for " + ctx.Where);
    bits |= uint32_t(1) << *value;
  }
  return bits;
}

TColor ReadColor(const TFormValue& v, const TReadContext& ctx) {
  // An integer is range-checked against TColor; an identifier must be one of ColorNames.
  if (v.Kind == TFormValueKind::Integer) return InRange<TColor>(v.Integer, ctx);
  if (v.Kind == TFormValueKind::Identifier) {
    if (std::optional<int> value = ColorNames().ValueOf(v.Text)) return *value;
  }
  Invalid(v, ctx);
}

std::vector<std::string> ReadStrings(const TFormValue& v, const TReadContext& ctx) {
  if (v.Kind != TFormValueKind::List) Invalid(v, ctx);
  std::vector<std::string> lines;
  // Each item must be a string, or the whole list fails on that item.
  for (const TFormValue& item : v.List) lines.push_back(ReadString(item, ctx));
  return lines;
}

void OutOfRange(const TReadContext& ctx, int64_t value) {
  ctx.Fail("Value " + std::to_string(value) + " out of range for " + ctx.Where);
}

TFormValue WriteEnum(int value, const TEnumNames& names) {
  const std::string* name = names.NameOf(value);
  // A value with no name is written as a plain integer.
  return name != nullptr ? TFormValue::MakeIdentifier(*name) : TFormValue::MakeInteger(value);
}

// Bits with no name are written as their decimal index: bits 5 with only 0 named "a" give [a, 2].
TFormValue WriteSet(uint32_t bits, const TEnumNames& names) {
  std::vector<std::string> items;
  for (int bit = 0; bit < 32; ++bit) {
    if ((bits & (uint32_t(1) << bit)) == 0) continue;
    const std::string* name = names.NameOf(bit);
    items.push_back(name != nullptr ? *name : std::to_string(bit));
  }
  return TFormValue::MakeSet(std::move(items));
}

TFormValue WriteColor(TColor color) { return WriteEnum(color, ColorNames()); }

// Written with the same spelling that ReadBoolean accepts.
TFormValue WriteBoolean(bool value) { return TFormValue::MakeIdentifier(value ? "True" : "False"); }

TFormValue WriteStrings(const std::vector<std::string>& lines) {
  std::vector<TFormValue> items;
  for (const std::string& line : lines) items.push_back(TFormValue::MakeString(line));
  return TFormValue::MakeList(std::move(items));
}

}  // namespace PropertyDetail
