/*
 * Implements the two filers that DefineProperties is called with: a finder that hands one stored
 * value to the definition whose name matches while a form is read, and a collector that gathers,
 * in definition order, what each definition wants stored while a form is written.
 */
#include "platform/core/Filer.h"

#include "platform/core/Component.h"
#include "platform/core/Streams.h"

void TPropertyFinder::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData,
                                           TStreamProc, bool) {
  // Only the first definition whose name matches, ignoring ASCII case, is used.
  if (Found_ || !SameText(Name, Name_)) return;
  Found_ = true;
  // A binary definition met with a non-binary value is marked found but not read, so the caller
  // can report the mismatch.
  NeedsBinary_ = Value_.Kind != TFormValueKind::Binary;
  if (NeedsBinary_ || !ReadData) return;
  // The stream borrows the bytes of Value_, which must outlive this call.
  TBorrowedMemoryStream stream(Value_.Bytes.data(), Value_.Bytes.size());
  ReadData(stream);
}

void TPropertyFinder::DefineProperty(const std::string& Name, TValueReader ReadData, TValueWriter,
                                     bool) {
  if (Found_ || !SameText(Name, Name_)) return;
  Found_ = true;
  if (ReadData) ReadData(Value_);
}

void TPropertyCollector::DefineBinaryProperty(const std::string& Name, TStreamProc,
                                              TStreamProc WriteData, bool HasData) {
  // With HasData false or no writer, the property is left out of the form.
  if (!HasData || !WriteData) return;
  TMemoryStream stream;
  WriteData(stream);
  Values.emplace_back(Name, TFormValue::MakeBinary(stream.Bytes()));
}

void TPropertyCollector::DefineProperty(const std::string& Name, TValueReader, TValueWriter WriteData,
                                        bool HasData) {
  if (!HasData || !WriteData) return;
  Values.emplace_back(Name, WriteData());
}
