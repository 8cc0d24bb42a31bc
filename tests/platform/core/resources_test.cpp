/*
 * Checks that files embedded by the build are found by their exact base name, and that a form read
 * from such a resource creates and fills a registered component class. TGadget publishes a single
 * integer property, and TGadgetForm offers a "gadget" field for the reader to set.
 */
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/FormReader.h"
#include "platform/core/Properties.h"

namespace {

class TGadget : public TComponent {
 public:
  using TComponent::TComponent;
  const TPropertyTable& PublishedProperties() const override {
    // The table extends the inherited one, so TComponent's own properties stay readable, and it is
    // built once on the first call.
    static const TPropertyTable Table = TProperties<TGadget>(TComponent::PublishedProperties())
        .Integer("Size", nullptr, [](TGadget& g, int v) { g.Size = v; });
    return Table;
  }
  int Size = 0;
};

class TGadgetForm : public TComponent {
 public:
  TGadgetForm() : TComponent(nullptr) { RegisterField("gadget", gadget); }
  TGadget* gadget = nullptr;
};

// Both files are embedded in this test program by its build (tolvan_embed_resources).
TEST(Resources, EmbeddedFilesKeepEveryByteUnderTheirBaseName) {
  std::optional<std::string_view> sample = FindResource("sample.bin");
  ASSERT_TRUE(sample.has_value());
  EXPECT_EQ(*sample, std::string_view("A\0\xff\r\nZ", 6));
  // Lookups do no path stripping and no case folding.
  EXPECT_FALSE(FindResource("embedded/sample.bin").has_value());
  EXPECT_FALSE(FindResource("SAMPLE.BIN").has_value());
  EXPECT_FALSE(FindResource("missing.dfm").has_value());
}

TEST(Resources, FormIsReadFromTheProgramItself) {
  // The class is registered before the form is read, so the reader can create a TGadget by its
  // class name.
  RegisterComponentClass<TGadget>("TGadget");
  TGadgetForm form;
  ReadFormResource(form, "Gadgets.dfm");
  ASSERT_NE(form.gadget, nullptr);
  EXPECT_EQ(form.gadget->Size, 7);
  EXPECT_THROW(ReadFormResource(form, "Nothing.dfm"), EFilerError);
}

}  // namespace
