#pragma once
// The program's icon (its resource 1, the medallion) at the two sizes a window's caption and
// the task switcher show: 16 and 32 pixels, each drawn for its size rather than scaled by the
// system. Null where the program has none (a test program).

struct HICON__;
struct HWND__;

class TWin32Icons {
 public:
  TWin32Icons();
  ~TWin32Icons();
  TWin32Icons(const TWin32Icons&) = delete;
  TWin32Icons& operator=(const TWin32Icons&) = delete;

  // Gives the window both icons (WM_SETICON); the window does not own them.
  void SetOn(HWND__* Window) const;

 private:
  HICON__* Small_ = nullptr;
  HICON__* Big_ = nullptr;
};
