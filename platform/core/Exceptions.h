#pragma once
// The platform's error classes. Messages are the platform's own fixed texts.

#include <stdexcept>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
  explicit EReadError(std::string message) : EStreamError(std::move(message)) {}
};
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
  explicit EWriteError(std::string message) : EStreamError(std::move(message)) {}
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EListError : public Exception {
 public:
  EListError() : Exception("List index out of bounds") {}
};

class EInvalidCast : public Exception {
 public:
  EInvalidCast() : Exception("Invalid class typecast") {}
};

// "Cannot assign a TFoo to a TBar".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  static EConvertError CannotAssign(const std::string& sourceClass, const std::string& destClass) {
    return EConvertError("Cannot assign a " + sourceClass + " to a " + destClass);
  }
};

class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic() : Exception("Bitmap image is not valid") {}
  explicit EInvalidGraphic(std::string message) : Exception(std::move(message)) {}
};

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// "Unable to write to control.ini" (the file name as the caller gave it).
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
  static EIniFileException UnableToWrite(const std::string& fileName) {
    return EIniFileException("Unable to write to " + fileName);
  }
};

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// Errors in a form file: unknown class, property or handler, bad syntax.
class EFilerError : public Exception {
 public:
  using Exception::Exception;
};
