// fuzz-link: tolvan_core
// Form files from arbitrary bytes. Parsing raises EFilerError or gives a tree that, once
// written, reads back and writes again to the same text; applying a tree to a small form
// raises only the platform's errors. Nothing may crash, hang or leak.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/FormFile.h"
#include "platform/core/FormReader.h"
#include "platform/core/Properties.h"
#include "platform/core/Streams.h"

namespace {

// Mode's Enum entry takes these names and the Font's Style set takes StyleNames, so form text can
// name values as well as give numbers.
const TEnumNames ModeNames{"mdOne", "mdTwo", "mdThree"};
const TEnumNames StyleNames{"fsBold", "fsItalic"};
using TPokeEvent = std::function<void(TComponent* Sender, int& Value)>;
using TNotifyEvent = std::function<void(TComponent* Sender)>;

// A nested persistent, not a component, reached through the part's "Font" property, so a tree's
// nested object values get applied to a plain object.
class TFuzzFont : public TPersistent {
 public:
  const TPropertyTable& PublishedProperties() const override {
    // Built once as a function-local static; every getter is nullptr, so only the setters run.
    static const TPropertyTable Table = TProperties<TFuzzFont>(TPersistent::PublishedProperties())
        .Integer("Height", nullptr, [](TFuzzFont& f, int v) { f.Height = v; })
        .Set("Style", nullptr, [](TFuzzFont& f, uint32_t v) { f.Style = v; }, StyleNames);
    return Table;
  }
  int Height = 0;
  uint32_t Style = 0;
};

// Reads a count and then that many bytes, as the stored lists do, so short data hits the
// stream's bounds.
class TFuzzData : public TPersistent {
 public:
  void DefineProperties(TFiler& filer) override {
    filer.DefineBinaryProperty(
        "Data",
        [this](TStream& s) {
          // A count of zero or below leaves Bytes as it was; a positive count can ask for more
          // than remains, e.g. 1000 with 10 bytes left still reaches ReadBuffer.
          int16_t count = s.ReadLE<int16_t>();
          if (count <= 0) return;
          Bytes.resize(size_t(count));
          s.ReadBuffer(Bytes.data(), count);
        },
        nullptr, true);
  }
  std::vector<uint8_t> Bytes;
};

class TFuzzPart : public TComponent {
 public:
  using TComponent::TComponent;
  // One property of each kind used here, including a component reference, a string list, two
  // nested objects and an event, so a parsed tree can try every path ReadForm takes.
  const TPropertyTable& PublishedProperties() const override {
    static const TPropertyTable Table = TProperties<TFuzzPart>(TComponent::PublishedProperties())
        .Integer("Width", nullptr, [](TFuzzPart& p, int16_t v) { p.Width = v; })
        .String("Caption", nullptr, [](TFuzzPart& p, std::string v) { p.Caption = std::move(v); })
        .Boolean("Visible", nullptr, [](TFuzzPart& p, bool v) { p.Visible = v; })
        .Float("Scale", nullptr, [](TFuzzPart& p, double v) { p.Scale = v; })
        .Enum("Mode", nullptr, [](TFuzzPart& p, int v) { p.Mode = v; }, ModeNames)
        .Color("Color", nullptr, [](TFuzzPart& p, TColor v) { p.Color = v; })
        .Component("Buddy", nullptr, [](TFuzzPart& p, TFuzzPart* v) { p.Buddy = v; })
        .Strings("Lines.Strings", nullptr, [](TFuzzPart& p, std::vector<std::string> v) { p.Lines = std::move(v); })
        .Object("Font", [](TFuzzPart& p) { return &p.Font; })
        .Object("FrameList", [](TFuzzPart& p) { return &p.Frames; })
        .Event("OnPoke", &TFuzzPart::OnPoke);
    return Table;
  }
  void SetParentComponent(TComponent* parent) override { Parent = parent; }

  int16_t Width = 0;
  std::string Caption;
  bool Visible = false;
  double Scale = 0;
  int Mode = 0;
  TColor Color = 0;
  TFuzzPart* Buddy = nullptr;
  std::vector<std::string> Lines;
  TFuzzFont Font;
  TFuzzData Frames;
  TPokeEvent OnPoke;
  TComponent* Parent = nullptr;
};

class TFuzzForm : public TComponent {
 public:
  // These registered names are all that form text can bind: "partOne" and "formField" as fields
  // (formField has a type other than TFuzzPart), "partPoke" and "FormCreate" as handlers.
  TFuzzForm() : TComponent(nullptr) {
    RegisterField("partOne", partOne);
    RegisterField("formField", formField);
    RegisterHandler<TPokeEvent>("partPoke", [](TComponent*, int& v) { ++v; });
    RegisterHandler<TNotifyEvent>("FormCreate", [](TComponent*) {});
  }
  const TPropertyTable& PublishedProperties() const override {
    static const TPropertyTable Table = TProperties<TFuzzForm>(TComponent::PublishedProperties())
        .String("Caption", nullptr, [](TFuzzForm& f, std::string v) { f.Caption = std::move(v); });
    return Table;
  }
  std::string Caption;
  TFuzzPart* partOne = nullptr;
  TFuzzForm* formField = nullptr;
};

bool RegisterClasses() {
  // "TSprite" is mapped to the same class, so text written for sprites creates parts too.
  RegisterComponentClass<TFuzzPart>("TFuzzPart");
  RegisterComponentClass<TFuzzPart>("TSprite");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static local makes registration run once, on the first input only.
  static const bool registered = RegisterClasses();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TFormObject tree;
  try {
    tree = ParseForm(text);
  } catch (const EFilerError&) {
    return 0;
  }
  const std::string written = WriteForm(tree);
  // The check is on text, not trees: written text must parse and write back unchanged.
  if (WriteForm(ParseForm(written)) != written) std::abort();
  try {
    // The form lives inside the try, so it is destroyed however ReadForm or a handler ends, and
    // only Exception-derived errors are swallowed.
    TFuzzForm form;
    ReadForm(form, tree);
    for (int i = 0; i < form.ComponentCount(); ++i) {
      auto* part = dynamic_cast<TFuzzPart*>(form.Components(i));
      int value = 0;
      // Fires only handlers ReadForm bound; "partPoke" increments value.
      if (part != nullptr && part->OnPoke) part->OnPoke(part, value);
    }
  } catch (const Exception&) {
  }
  return 0;
}
