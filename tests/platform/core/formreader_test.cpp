/*
 * Tests ReadForm, which fills an existing form component from form-file text. It creates each
 * nested component by its registered class name and sets published properties, DefineProperties
 * values and subobject properties through the class property tables. It binds events to handlers
 * the form registered by name and resolves component references. Every setter appends to the
 * shared Log, so the tests can check the order: properties in stored order, then forward
 * references, then Loaded on the form and each component. Other tests check the built tree, the
 * error messages and their lines, the state after a failed read, and that ComponentToForm plus
 * WriteForm reproduces the text that was read.
 */
#include "platform/core/FormReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentWriter.h"
#include "platform/core/Filer.h"
#include "platform/core/Properties.h"
#include "platform/core/Streams.h"

namespace {

// Every setter of the test classes notes what it set, so the tests see the order.
std::vector<std::string> Log;

enum class THitMode { htNone, htRect, htPixel };
const TEnumNames HitModeNames{"htNone", "htRect", "htPixel"};
// Set elements map to bits by position: [fsBold, fsUnderline] gives 0b101, as the test below
// expects.
const TEnumNames StyleNames{"fsBold", "fsItalic", "fsUnderline"};
using TPokeEvent = std::function<void(TComponent* Sender, int& Value)>;
using TNotifyEvent = std::function<void(TComponent* Sender)>;

class TTestFont : public TPersistent {
 public:
  const char* ClassName() const override { return "TTestFont"; }
  const TPropertyTable& PublishedProperties() const override {
    // The function-local static builds the table once. TProperties starts from the base class
    // table, so inherited properties remain.
    static const TPropertyTable Table = TProperties<TTestFont>(TPersistent::PublishedProperties())
        .Integer("Height", &TTestFont::GetHeight, &TTestFont::SetHeight)
        .Set("Style", nullptr, &TTestFont::SetStyle, StyleNames);
    return Table;
  }
  int GetHeight() const { return Height; }
  void SetHeight(int value) { Log.push_back("Font.Height"); Height = value; }
  void SetStyle(uint32_t value) { Log.push_back("Font.Style"); Style = value; }
  int Height = 0;
  uint32_t Style = 0;
};

// Stores its bytes only as a binary property, as the frame and sequence lists do.
class TTestStrip : public TPersistent {
 public:
  const char* ClassName() const override { return "TTestStrip"; }
  void DefineProperties(TFiler& filer) override {
    // The bytes are stored only through the filer and show in the text under the owning property's
    // path, as Strip.Data.
    filer.DefineBinaryProperty(
        "Data",
        [this](TStream& s) {
          Log.push_back("Strip.Data");
          // The vector is sized to the whole stream, which is then read in one call.
          Bytes.resize(size_t(s.Size()));
          s.ReadBuffer(Bytes.data(), s.Size());
        },
        [this](TStream& s) { s.WriteBuffer(Bytes.data(), int64_t(Bytes.size())); }, true);
  }
  std::vector<uint8_t> Bytes;
};

class TWidget : public TComponent {
 public:
  explicit TWidget(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TWidget"; }
  const TPropertyTable& PublishedProperties() const override {
    // TWidget gives no getters; TKnob is the class the writing test uses. Width records IsLoading
    // to show that setters run during loading. Small takes an int16_t, so 40000 is out of range,
    // and Buddy takes a TWidget*, so a component of another class does not fit.
    static const TPropertyTable Table = TProperties<TWidget>(TComponent::PublishedProperties())
        .Integer("Width", nullptr, [](TWidget& w, int v) { w.Note("Width"); w.Width = v; w.SawLoading = w.IsLoading(); })
        .Integer("Small", nullptr, [](TWidget& w, int16_t v) { w.Small = v; })
        .String("Caption", nullptr, [](TWidget& w, std::string v) { w.Note("Caption"); w.Caption = v; })
        .Boolean("Visible", nullptr, [](TWidget& w, bool v) { w.Note("Visible"); w.Visible = v; })
        .Float("Scale", nullptr, [](TWidget& w, double v) { w.Note("Scale"); w.Scale = v; })
        .Enum("Hit", nullptr, [](TWidget& w, THitMode v) { w.Note("Hit"); w.Hit = v; }, HitModeNames)
        .Color("Color", nullptr, [](TWidget& w, TColor v) { w.Note("Color"); w.Color = v; })
        .Component("Buddy", nullptr, [](TWidget& w, TWidget* v) { w.Note("Buddy"); w.Buddy = v; })
        .Strings("Lines.Strings", nullptr, [](TWidget& w, std::vector<std::string> v) { w.Note("Lines"); w.Lines = v; })
        .Object("Font", [](TWidget& w) { return &w.Font; })
        .Object("Strip", [](TWidget& w) -> std::unique_ptr<TTestStrip>& { return w.Strip; })
        .Event("OnPoke", &TWidget::OnPoke);
    return Table;
  }
  // The reader passes the enclosing object: the form for a top-level widget, and wFirst for
  // wInner.
  void SetParentComponent(TComponent* parent) override { Parent = parent; }
  void Loaded() override {
    TComponent::Loaded();
    Note("Loaded");
  }
  void Note(const std::string& what) { Log.push_back(Name() + "." + what); }

  int Width = 0;
  int16_t Small = 0;
  std::string Caption;
  bool Visible = false;
  double Scale = 1;
  THitMode Hit = THitMode::htNone;
  TColor Color = clBlack;
  TWidget* Buddy = nullptr;
  std::vector<std::string> Lines;
  TTestFont Font;
  // It is created up front, so Strip.Data has an object to read into.
  std::unique_ptr<TTestStrip> Strip = std::make_unique<TTestStrip>();
  TPokeEvent OnPoke;
  TComponent* Parent = nullptr;
  bool SawLoading = false;
};

class TTestForm : public TComponent {
 public:
  // The fields and handlers are registered before ReadForm runs, so the reader can bind components
  // named wFirst and wSecond to the fields and OnPoke = wFirstPoke to the handler. wOdd is a
  // TTestForm*, so a TWidget named wOdd cannot bind to it. FormCreate is a TNotifyEvent, so it has
  // the wrong type for OnPoke.
  TTestForm() : TComponent(nullptr) {
    RegisterField("wFirst", wFirst);
    RegisterField("wSecond", wSecond);
    RegisterField("wOdd", wOdd);
    RegisterHandler<TPokeEvent>("wFirstPoke", [this](TComponent* sender, int& value) {
      Poked = sender;
      value *= 2;
    });
    RegisterHandler<TNotifyEvent>("FormCreate", [](TComponent*) {});
  }
  const char* ClassName() const override { return "TTestForm"; }
  const TPropertyTable& PublishedProperties() const override {
    static const TPropertyTable Table = TProperties<TTestForm>(TComponent::PublishedProperties())
        .String("Caption", nullptr, [](TTestForm& f, std::string v) { Log.push_back("frmTest.Caption"); f.Caption = v; });
    return Table;
  }
  // A stored value that is not a published property.
  void DefineProperties(TFiler& filer) override {
    // PixelsPerInch is read and written through the filer rather than the property table, yet the
    // log shows it applied in stored order, right after Caption.
    filer.DefineProperty(
        "PixelsPerInch",
        [this](const TFormValue& v) {
          Log.push_back("frmTest.PixelsPerInch");
          PixelsPerInch = int(v.Integer);
        },
        [this] { return TFormValue::MakeInteger(PixelsPerInch); }, true);
  }
  void Loaded() override {
    TComponent::Loaded();
    Log.push_back("frmTest.Loaded");
  }

  std::string Caption;
  int PixelsPerInch = 0;
  TWidget* wFirst = nullptr;
  TWidget* wSecond = nullptr;
  TTestForm* wOdd = nullptr;
  TComponent* Poked = nullptr;
};

// A component whose properties can be read back, for writing a live form.
class TKnob : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TKnob"; }
  const TPropertyTable& PublishedProperties() const override {
    // Member-pointer getters let ComponentToForm read the values back. Size is stored only when it
    // is non-zero, so knobInner and knobB have no Size line, while Hit, Style, Color, Font.Height
    // and Strip.Data are written even at their default values.
    static const TPropertyTable Table = TProperties<TKnob>(TComponent::PublishedProperties())
        .Integer("Size", &TKnob::Size, [](TKnob& k, int v) { k.Size = v; })
        .StoredWhen([](const TKnob& k) { return k.Size != 0; })
        .Enum("Hit", &TKnob::Hit, [](TKnob& k, THitMode v) { k.Hit = v; }, HitModeNames)
        .Set("Style", &TKnob::Style, [](TKnob& k, uint32_t v) { k.Style = v; }, StyleNames)
        .Color("Color", &TKnob::Color, [](TKnob& k, TColor v) { k.Color = v; })
        .Component("Buddy", &TKnob::Buddy, [](TKnob& k, TKnob* v) { k.Buddy = v; })
        .Object("Font", [](TKnob& k) { return &k.Font; })
        .Object("Strip", [](TKnob& k) { return &k.Strip; })
        .Event("OnPoke", &TKnob::OnPoke);
    return Table;
  }
  // In the writing test, knobInner comes out inside knobA, and Parent is the only link between
  // them.
  TComponent* GetParentComponent() const override { return Parent; }
  void SetParentComponent(TComponent* parent) override { Parent = parent; }

  int Size = 0;
  THitMode Hit = THitMode::htNone;
  uint32_t Style = 0;
  TColor Color = clBlack;
  TKnob* Buddy = nullptr;
  TTestFont Font;
  TTestStrip Strip;
  TPokeEvent OnPoke;
  TComponent* Parent = nullptr;
};

class FormReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Log is global, so it is cleared before each test. The two classes are registered so that
    // ReadForm can create them from the class name after 'object name:'.
    Log.clear();
    RegisterComponentClass<TWidget>("TWidget");
    RegisterComponentClass<TKnob>("TKnob");
  }
};

// wFirst's Buddy names wSecond, which is defined later. wInner is nested inside wFirst but owned
// by the form.
const char* const SampleForm = R"(object frmTest: TTestForm
  Caption = 'Test'
  PixelsPerInch = 96
  object wFirst: TWidget
    Width = 10
    Buddy = wSecond
    Caption = 'first'
    Font.Height = -33
    Font.Style = [fsBold, fsUnderline]
    Strip.Data = {
      01020304}
    OnPoke = wFirstPoke
    Hit = htPixel
    object wInner: TWidget
      Visible = True
    end
  end
  object wSecond: TWidget
    Scale = 0.5
    Color = clBlue
    Lines.Strings = (
      'a'
      'b')
    Buddy = wFirst
  end
end
)";

TEST_F(FormReaderTest, AppliesPropertiesInStoredOrderThenForwardReferencesThenLoaded) {
  TTestForm form;
  ReadForm(form, std::string_view(SampleForm));
  // wFirst.Buddy is applied after all of wSecond, since wSecond did not exist when that line was
  // read, while wSecond.Buddy = wFirst resolves at once. Font and Strip setters log without a
  // component name. Loaded runs last, on the form first and then on the components in creation
  // order.
  EXPECT_EQ(Log, (std::vector<std::string>{
                     "frmTest.Caption", "frmTest.PixelsPerInch",
                     "wFirst.Width", "wFirst.Caption", "Font.Height", "Font.Style", "Strip.Data", "wFirst.Hit",
                     "wInner.Visible",
                     "wSecond.Scale", "wSecond.Color", "wSecond.Lines", "wSecond.Buddy",
                     "wFirst.Buddy",
                     "frmTest.Loaded", "wFirst.Loaded", "wInner.Loaded", "wSecond.Loaded"}));
}

TEST_F(FormReaderTest, BuildsTheComponentsWithTheirValues) {
  TTestForm form;
  ReadForm(form, std::string_view(SampleForm));
  EXPECT_EQ(form.Name(), "frmTest");
  EXPECT_EQ(form.Caption, "Test");
  EXPECT_EQ(form.PixelsPerInch, 96);
  // The count includes the nested wInner, because the form owns every component it reads.
  ASSERT_EQ(form.ComponentCount(), 3);
  ASSERT_NE(form.wFirst, nullptr);
  ASSERT_NE(form.wSecond, nullptr);
  auto* inner = dynamic_cast<TWidget*>(form.FindComponent("wInner"));
  ASSERT_NE(inner, nullptr);

  // Everything is owned by the form; the nested one has its enclosing object as parent.
  EXPECT_EQ(inner->Owner(), &form);
  EXPECT_EQ(inner->Parent, form.wFirst);
  EXPECT_EQ(form.wFirst->Parent, &form);

  EXPECT_EQ(form.wFirst->Width, 10);
  // Setters ran while the widget was loading, and the flag is off once ReadForm returns.
  EXPECT_TRUE(form.wFirst->SawLoading);
  EXPECT_FALSE(form.wFirst->IsLoading());
  EXPECT_EQ(form.wFirst->Font.Height, -33);
  // fsBold is bit 0 and fsUnderline is bit 2, giving 0b101.
  EXPECT_EQ(form.wFirst->Font.Style, 0b101u);
  EXPECT_EQ(form.wFirst->Strip->Bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(form.wFirst->Hit, THitMode::htPixel);
  EXPECT_TRUE(inner->Visible);
  EXPECT_DOUBLE_EQ(form.wSecond->Scale, 0.5);
  EXPECT_EQ(form.wSecond->Color, clBlue);
  EXPECT_EQ(form.wSecond->Lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(form.wFirst->Buddy, form.wSecond);
  EXPECT_EQ(form.wSecond->Buddy, form.wFirst);
}

TEST_F(FormReaderTest, EventIsBoundToTheFormsHandler) {
  TTestForm form;
  ReadForm(form, std::string_view(SampleForm));
  ASSERT_TRUE(form.wFirst->OnPoke);
  // wSecond has no OnPoke line, so its event stays empty.
  EXPECT_FALSE(form.wSecond->OnPoke);
  int value = 21;
  form.wFirst->OnPoke(form.wFirst, value);
  // The handler doubles the value, so 21 becomes 42, and it records the sender.
  EXPECT_EQ(value, 42);
  EXPECT_EQ(form.Poked, form.wFirst);
}

TEST_F(FormReaderTest, ErrorsNameWhatIsUnknownAndWhere) {
  struct Case {
    const char* body;  // the lines of one widget, from line 3 on
    const char* message;
  };
  const Case cases[] = {
      {"    Frobnicate = 1\n", "Line 3: Property TWidget.Frobnicate does not exist"},
      {"    Font.Frobnicate = 1\n", "Line 3: Property TWidget.Font.Frobnicate does not exist"},
      {"    OnPoke = nothing\n", "Line 3: Handler nothing for TWidget.OnPoke does not exist in TTestForm"},
      {"    OnPoke = FormCreate\n", "Line 3: Handler FormCreate has the wrong type for TWidget.OnPoke"},
      {"    Buddy = nobody\n", "Line 3: Component nobody for TWidget.Buddy does not exist"},
      {"    Buddy = frmTest\n", "Line 3: Component frmTest (TTestForm) does not fit TWidget.Buddy"},
      {"    Hit = htSome\n", "Line 3: Invalid value htSome for TWidget.Hit"},
      {"    Visible = 1\n", "Line 3: Invalid value 1 for TWidget.Visible"},
      {"    Small = 40000\n", "Line 3: Value 40000 out of range for TWidget.Small"},
      {"    Width = 'ten'\n", "Line 3: Invalid value 'ten' for TWidget.Width"},
      {"    Strip.Data = 1\n", "Line 3: Property TWidget.Strip.Data needs binary data in braces"},
      {"    Font.Style = [fsNope]\n", "Line 3: Invalid set element fsNope for TWidget.Font.Style"},
      {"    Font = 1\n", "Line 3: Property TWidget.Font is an object"},
      {"    object x: TNope\n    end\n", "Line 3: Class TNope not found"},
      {"    object wFirst: TWidget\n    end\n", "Line 3: A component named wFirst already exists"},
  };
  for (const Case& c : cases) {
    Log.clear();
    TTestForm form;
    std::string text = std::string("object frmTest: TTestForm\n  object wFirst: TWidget\n") + c.body + "  end\nend\n";
    try {
      ReadForm(form, std::string_view(text));
      ADD_FAILURE() << "no error for:\n" << text;
    } catch (const EFilerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << "got \"" << e.what() << "\"";
    }
    // A form that failed to load is not loaded, and no part of it believes it still is.
    EXPECT_TRUE(Log.empty() || Log.back().find("Loaded") == std::string::npos);
    EXPECT_FALSE(form.IsLoading());
    for (int i = 0; i < form.ComponentCount(); ++i) EXPECT_FALSE(form.Components(i)->IsLoading());
  }
}

TEST_F(FormReaderTest, FieldOfAnotherClassIsAnError) {
  TTestForm form;
  try {
    ReadForm(form, std::string_view("object frmTest: TTestForm\n  object wOdd: TWidget\n  end\nend\n"));
    FAIL();
  } catch (const EFilerError& e) {
    EXPECT_STREQ(e.what(), "Line 2: Component wOdd (TWidget) does not fit the field wOdd of TTestForm");
  }
}

TEST_F(FormReaderTest, LiveFormWritesBackTheFileItWasReadFrom) {
  const std::string text =
      "object frmTest: TTestForm\n"
      "  Tag = 5\n"
      "  PixelsPerInch = 96\n"
      "  object knobA: TKnob\n"
      "    Size = -3\n"
      "    Hit = htRect\n"
      "    Style = [fsBold, fsUnderline]\n"
      "    Color = clWindowText\n"
      "    Buddy = knobB\n"
      "    Font.Height = -11\n"
      "    Strip.Data = {\n"
      "      0A0B}\n"
      "    object knobInner: TKnob\n"
      "      Hit = htNone\n"
      "      Style = []\n"
      "      Color = 12345\n"
      "      Font.Height = 0\n"
      "      Strip.Data = {}\n"
      "    end\n"
      "  end\n"
      "  object knobB: TKnob\n"
      "    Hit = htPixel\n"
      "    Style = []\n"
      "    Color = clBlack\n"
      "    Font.Height = 0\n"
      "    Strip.Data = {}\n"
      "  end\n"
      "end\n";
  TTestForm form;
  ReadForm(form, std::string_view(text));
  // Every line must come back unchanged. Tag comes from the inherited TComponent table. Colors
  // keep a name where the file used one, such as clWindowText or clBlack, and the number 12345
  // stays a number.
  EXPECT_EQ(WriteForm(ComponentToForm(form)), text);
}

}  // namespace
