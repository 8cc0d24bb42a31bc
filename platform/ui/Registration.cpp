/*
 * Registers the six control classes with the class registry once per process. The registrations
 * run inside the initializer of a function-local static, which C++ runs once even under concurrent
 * first calls, so every later call simply returns.
 */
#include "platform/ui/Registration.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

void RegisterUiClasses() {
  static const bool registered = [] {
    RegisterComponentClass<TLabel>("TLabel");
    RegisterComponentClass<TEdit>("TEdit");
    RegisterComponentClass<TButton>("TButton");
    RegisterComponentClass<TImage>("TImage");
    RegisterComponentClass<TPanel>("TPanel");
    RegisterComponentClass<TTimer>("TTimer");
    return true;
  }();
  (void)registered;
}
