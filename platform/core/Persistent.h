#pragma once
// The base of every object that can be assigned from another and stored with a form.

#include <string>

class TFiler;
class TPropertyTable;

class TPersistent {
 public:
  virtual ~TPersistent() = default;

  // The class's own name ("TBitmap"), used in error messages and by the form files.
  virtual const char* ClassName() const { return "TPersistent"; }

  // Copies Source into this object. The base asks Source to AssignTo this object, which by
  // default raises EConvertError "Cannot assign a <Source class> to a <this class>".
  virtual void Assign(const TPersistent* Source);

  // Declares the object's binary and other non-published properties to a form reader or
  // writer (TFiler::DefineBinaryProperty).
  virtual void DefineProperties(TFiler& Filer);

  // The published properties a form file may set, inherited ones first (Properties.h).
  virtual const TPropertyTable& PublishedProperties() const;

 protected:
  virtual void AssignTo(TPersistent* Dest) const;
};
