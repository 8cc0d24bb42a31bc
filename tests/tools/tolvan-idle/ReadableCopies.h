#pragma once
// Copies of the programs a test runs as the user nobody, in a folder anyone may enter: the
// build folder can lie under one only its owner enters (a clone made in `mktemp -d`), where
// nobody could not start them. A program's Living.txt travels with it. Removed with the object.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

class TReadableCopies {
 public:
  TReadableCopies() {
    char folder[] = "/tmp/tolvan-programs-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    Folder_ = folder;
    chmod(folder, 0755);
  }
  ~TReadableCopies() {
    std::error_code ignored;
    if (!Folder_.empty()) std::filesystem::remove_all(Folder_, ignored);
  }
  TReadableCopies(const TReadableCopies&) = delete;
  TReadableCopies& operator=(const TReadableCopies&) = delete;

  // The copy's path; the program itself when it cannot be copied (the test then says why it
  // could not start it).
  std::string Of(const std::string& program) {
    namespace fs = std::filesystem;
    if (Folder_.empty()) return program;
    std::error_code error;
    fs::path copy = fs::path(Folder_) / fs::path(program).filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, error);
    if (error) return program;
    chmod(copy.c_str(), 0755);
    fs::path living = fs::path(program).parent_path() / "Living.txt";
    fs::path livingCopy = fs::path(Folder_) / "Living.txt";
    if (fs::exists(living, error) && fs::copy_file(living, livingCopy, fs::copy_options::overwrite_existing, error))
      chmod(livingCopy.c_str(), 0644);
    return copy.string();
  }

 private:
  std::string Folder_;
};
