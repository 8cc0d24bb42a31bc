#pragma once
// What DefineProperties talks to: a form reader or writer asking an object for the properties
// it stores itself rather than through its published table (binary `Data` above all).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FormFile.h"

class TStream;

class TFiler {
 public:
  using TStreamProc = std::function<void(TStream&)>;
  using TValueReader = std::function<void(const TFormValue&)>;
  using TValueWriter = std::function<TFormValue()>;

  virtual ~TFiler() = default;

  // A binary property. The reader gets a stream holding exactly the stored bytes; the writer
  // writes them. HasData false means there is nothing worth storing now.
  virtual void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData,
                                    TStreamProc WriteData, bool HasData) = 0;
  // A property with an ordinary form value (`PixelsPerInch = 96` and the like).
  virtual void DefineProperty(const std::string& Name, TValueReader ReadData,
                              TValueWriter WriteData, bool HasData) = 0;
};

// Finds one named property among an object's definitions and hands it the stored value.
class TPropertyFinder : public TFiler {
 public:
  TPropertyFinder(std::string name, const TFormValue& value) : Name_(std::move(name)), Value_(value) {}

  void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;
  void DefineProperty(const std::string& Name, TValueReader ReadData, TValueWriter WriteData,
                      bool HasData) override;
  bool Found() const { return Found_; }
  // Found as a binary property while the stored value is not binary data.
  bool NeedsBinary() const { return NeedsBinary_; }

 private:
  std::string Name_;
  const TFormValue& Value_;
  bool Found_ = false;
  bool NeedsBinary_ = false;
};

// Collects the values an object's definitions want stored, in the order it defines them.
class TPropertyCollector : public TFiler {
 public:
  void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;
  void DefineProperty(const std::string& Name, TValueReader ReadData, TValueWriter WriteData,
                      bool HasData) override;
  std::vector<std::pair<std::string, TFormValue>> Values;
};
