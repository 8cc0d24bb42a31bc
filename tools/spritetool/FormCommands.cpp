// form get / form set: a binary property of a text form file, such as a sprite's
// FrameList.Data, taken out to a file or replaced from one.

#include <string>

#include "platform/core/FormFile.h"
#include "platform/core/Name.h"
#include "tools/spritetool/Commands.h"

namespace {

// Printed as-is for `spritetool form --help`.
const char kFormHelp[] =
    "usage: spritetool form get FORM.dfm COMPONENT.PROPERTY -o OUT.bin\n"
    "       spritetool form set FORM.dfm COMPONENT.PROPERTY IN.bin\n"
    "\n"
    "Reads or replaces a binary property of a text form file, for instance\n"
    "spriteHamer.FrameList.Data or spriteHamer.SequenceList.Data. COMPONENT is the name of\n"
    "the form itself or of any component in it; set writes the form file back in place.\n"
    "\n"
    "  -o, --output FILE  where get writes the property's bytes\n";

// Names must have equal length and then match under SameNameIgnoringAsciiCase.
bool SameAsciiName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameNameIgnoringAsciiCase(a, b);
}

// Searches depth first, the object itself before its children, and returns the first match, so the
// form's own name wins over a component with the same name.
TFormObject* FindComponent(TFormObject& object, const std::string& name) {
  if (SameAsciiName(object.Name, name)) return &object;
  for (TFormObject& child : object.Children) {
    if (TFormObject* found = FindComponent(child, name)) return found;
  }
  return nullptr;
}

// The binary property COMPONENT.PROPERTY of the form; errors name what is missing.
TFormValue& BinaryProperty(TFormObject& form, const std::string& path) {
  // Splits at the first dot, so the property part may contain dots: "spriteHamer.FrameList.Data"
  // gives component spriteHamer and property FrameList.Data.
  const size_t dot = path.find('.');
  // Rejects a missing dot, a leading dot and a trailing dot, each of which would leave one half
  // empty.
  if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) {
    throw EUsage("\"" + path + "\" is not COMPONENT.PROPERTY");
  }
  const std::string component = path.substr(0, dot), property = path.substr(dot + 1);
  TFormObject* object = FindComponent(form, component);
  if (object == nullptr) throw std::runtime_error("the form has no component " + component);
  TFormProperty* found = object->FindProperty(property);
  if (found == nullptr) throw std::runtime_error(component + " has no stored property " + property);
  if (found->Value.Kind != TFormValueKind::Binary) {
    throw std::runtime_error(component + "." + property + " is not binary data");
  }
  // Returns a reference into the parsed form, so set can replace the bytes in place before the
  // form is written back.
  return found->Value;
}

int RunForm(TArgs& args) {
  const auto output = args.Option("--output", "-o");
  const auto words = args.Positional();
  if (words.empty() || (words[0] != "get" && words[0] != "set")) throw EUsage("get or set expected");
  const bool get = words[0] == "get";
  // get takes get, FORM and PATH; set also takes IN.bin, hence four words.
  if (words.size() != (get ? 3u : 4u)) throw EUsage(get ? "form get takes FORM.dfm COMPONENT.PROPERTY -o OUT.bin" : "form set takes FORM.dfm COMPONENT.PROPERTY IN.bin");
  const std::string& formPath = words[1];

  // The whole form is parsed and, for set, written out again with WriteForm, so the file is
  // regenerated rather than patched.
  TFormObject form = ParseForm(ReadFile(formPath));
  TFormValue& value = BinaryProperty(form, words[2]);
  if (get) {
    if (!output) throw EUsage("no output file (-o OUT.bin)");
    WriteBytes(*output, value.Bytes);
    return 0;
  }
  if (output) throw EUsage("form set writes the form itself; it takes no -o");
  value.Bytes = ReadBytes(words[3]);
  WriteFile(formPath, WriteForm(form));
  return 0;
}

}  // namespace

TCommand FormCommand() { return {"form", kFormHelp, RunForm}; }
