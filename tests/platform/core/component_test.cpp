/*
 * Checks how TComponent handles ownership, naming and field binding. An owner frees the components
 * it holds from newest to oldest. A component deleted on its own leaves its owner's list, and a
 * constructor that throws leaves no entry behind. A removal reaches other components through
 * Notification, so a referrer can clear a stale pointer. Names are identifiers compared without
 * case and unique within an owner, and a registered field binds only to a component of its class.
 * TLogged records the order of destruction in a shared log, and TReferrer clears its target when
 * it hears of its removal.
 */
#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when it goes.
class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, const std::string& name, std::vector<std::string>& log)
      : TComponent(owner), Log(log) {
    SetName(name);
  }
  // This body runs before the TComponent destructor, so an owner logs its own name before its base
  // destructor frees the components it owns.
  ~TLogged() override { Log.push_back(Name()); }
  // A reference to the test's vector, which must outlive every TLogged that writes into it.
  std::vector<std::string>& Log;
};

// Refers to a component it does not own and lets go of it when told it is going.
class TReferrer : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* Target = nullptr;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The base handler is called first so that its work is kept, and only the removal of this
    // exact target clears the pointer.
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Target) Target = nullptr;
  }
  // Records what the pointer holds at destruction. A static keeps the result readable after the
  // referrer is gone.
  ~TReferrer() override { ReadTargetNameOnExit = Target != nullptr ? Target->Name() : "(none)"; }
  static inline std::string ReadTargetNameOnExit;
};

class TFailsToConstruct : public TComponent {
 public:
  // The TComponent base is already built with its owner when this throws, which is the case the
  // test below needs.
  explicit TFailsToConstruct(TComponent* owner) : TComponent(owner) { throw std::runtime_error("no"); }
};

TEST(Component, OwnerFreesItsComponentsNewestFirst) {
  std::vector<std::string> log;
  {
    TLogged owner(nullptr, "Owner", log);
    // These are not deleted here: the owner frees them when it goes out of scope.
    new TLogged(&owner, "A", log);
    new TLogged(&owner, "B", log);
    new TLogged(&owner, "C", log);
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.Components(1)->Name(), "B");
    EXPECT_EQ(owner.Components(0)->Owner(), &owner);
  }
  // Owner comes first because ~TLogged runs before the base destructor, which then frees C, B and
  // A, newest first.
  EXPECT_EQ(log, (std::vector<std::string>{"Owner", "C", "B", "A"}));
}

TEST(Component, ComponentFreedOnItsOwnLeavesItsOwner) {
  std::vector<std::string> log;
  {
    TLogged owner(nullptr, "Owner", log);
    new TLogged(&owner, "A", log);
    auto* b = new TLogged(&owner, "B", log);
    new TLogged(&owner, "C", log);
    // Deleting B takes it out of its owner, so C moves from index 2 to 1 and the owner does not
    // free B again.
    delete b;
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(1)->Name(), "C");
    EXPECT_EQ(owner.FindComponent("B"), nullptr);
  }
  // B is logged at its own delete, then Owner, then the two that remain, newest first.
  EXPECT_EQ(log, (std::vector<std::string>{"B", "Owner", "C", "A"}));
}

TEST(Component, ConstructorThatThrowsLeavesNoEntryBehind) {
  TComponent owner(nullptr);
  EXPECT_THROW(new TFailsToConstruct(&owner), std::runtime_error);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, ReferrersDropAComponentThatGoes) {
  TComponent owner(nullptr);
  auto* referrer = new TReferrer(&owner);
  auto* target = new TComponent(&owner);
  referrer->Target = target;
  // The test expects this deletion to reach the referrer's Notification with opRemove, which
  // clears Target.
  delete target;
  EXPECT_EQ(referrer->Target, nullptr);

  // The owner frees the newer target first; the older referrer must not see it afterwards.
  {
    // r is created before its target, so the owner frees the target first. r's destructor must
    // then find Target already cleared.
    TComponent form(nullptr);
    auto* r = new TReferrer(&form);
    r->Target = new TComponent(&form);
    r->Target->SetName("Box");
  }
  EXPECT_EQ(TReferrer::ReadTargetNameOnExit, "(none)");
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("sbBackground");
  // Lookup ignores case: an upper-case query finds the name that was set in mixed case.
  EXPECT_EQ(owner.FindComponent("SBBACKGROUND"), a);
  auto* b = new TComponent(&owner);
  // This differs from a's name only in case, so it counts as a clash.
  EXPECT_THROW(b->SetName("SbBackground"), EComponentError);
  EXPECT_THROW(b->SetName("1st"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  a->SetName("sbBackground");  // its own name again is no clash
  b->SetName("timerPause");
  EXPECT_EQ(owner.FindComponent("timerPause"), b);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  // Only indices 0 and 1 exist. Out-of-range indices raise EListError rather than returning null.
  EXPECT_THROW(owner.Components(2), EListError);
  EXPECT_THROW(owner.Components(-1), EListError);
}

TEST(Component, FieldsBindOnlyToComponentsOfTheirClass) {
  TComponent form(nullptr);
  TReferrer* field = nullptr;
  // The pointer is registered by reference, so a successful BindField writes through to this
  // local.
  form.RegisterField("refOne", field);
  TComponent plain(nullptr);
  TReferrer referrer(nullptr);
  EXPECT_EQ(form.BindField("refTwo", &referrer), TComponent::TFieldBinding::NoField);
  // The name matches without case, but plain is not a TReferrer, so the field stays null.
  EXPECT_EQ(form.BindField("REFONE", &plain), TComponent::TFieldBinding::WrongType);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(form.BindField("refOne", &referrer), TComponent::TFieldBinding::Bound);
  EXPECT_EQ(field, &referrer);
}

}  // namespace
