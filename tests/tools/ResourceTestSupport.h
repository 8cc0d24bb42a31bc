#pragma once
// The committed forms as parsed trees, and the byte-level access the resource tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/FormFile.h"

namespace resource_test {

inline std::string SourcePath(const std::string& relative) {
  return std::string(TOLVAN_SOURCE_DIR) + "/" + relative;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// "Tolvmain" or "Tolvabou", as committed.
inline std::string CommittedFormText(const std::string& form) {
  return ReadText(SourcePath("resources/" + form + ".dfm"));
}

inline const TFormObject* FindObject(const TFormObject& object, const std::string& name) {
  if (object.Name == name) return &object;
  for (const TFormObject& child : object.Children) {
    if (const TFormObject* found = FindObject(child, name)) return found;
  }
  return nullptr;
}

// The stored value of COMPONENT's PROPERTY; fails the test and gives an empty value when the
// form does not store it.
inline TFormValue StoredValue(const TFormObject& form, const std::string& component,
                              const std::string& property) {
  const TFormObject* object = FindObject(form, component);
  if (object == nullptr) {
    ADD_FAILURE() << "the form has no component " << component;
    return {};
  }
  const TFormProperty* found = object->FindProperty(property);
  if (found == nullptr) {
    ADD_FAILURE() << component << " stores no " << property;
    return {};
  }
  return found->Value;
}

inline std::vector<uint8_t> StoredBytes(const TFormObject& form, const std::string& component,
                                        const std::string& property) {
  const TFormValue value = StoredValue(form, component, property);
  EXPECT_EQ(value.Kind, TFormValueKind::Binary) << component << "." << property;
  return value.Bytes;
}

}  // namespace resource_test
