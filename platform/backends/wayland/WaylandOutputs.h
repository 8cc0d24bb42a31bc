#pragma once
// The compositor's outputs and where they sit: wl_output tells each one's size, xdg-output its
// place in the desktop (wlroots announces every output at 0,0 through wl_output). Laid out as
// the program's screen by LayOutOutputs; a change in what the layout gives is reported once
// the outputs have announced it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backends/common/MonitorLayout.h"
#include "platform/core/Types.h"

struct wl_registry;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

class TWaylandOutputs {
 public:
  // Changed is called whenever the outputs' places on the screen change.
  explicit TWaylandOutputs(std::function<void()> Changed) : Changed_(std::move(Changed)) {}
  ~TWaylandOutputs();
  TWaylandOutputs(const TWaylandOutputs&) = delete;
  TWaylandOutputs& operator=(const TWaylandOutputs&) = delete;

  // The registry's announcements.
  void Add(wl_registry* Registry, uint32_t Name, uint32_t Version);
  void SetPlaceManager(zxdg_output_manager_v1* Manager);
  // False when Name was no output.
  bool Remove(uint32_t Name);

  const TMonitorLayout& Layout() const { return Layout_; }
  // An output that shows part of the screen.
  struct TShown {
    uint32_t Name;
    wl_output* Output;
    TRect Place;  // on the program's screen
  };
  std::vector<TShown> Shown() const;

  // Lays the outputs out again; true when their places changed.
  bool Update();

 private:
  struct TOutput {
    uint32_t Name = 0;  // the registry's
    wl_output* Output = nullptr;
    zxdg_output_v1* Place = nullptr;
    TRect Bounds;  // as announced, applied at "done"
    TRect PendingBounds;
    bool Done = false;
  };
  void WatchPlace(TOutput& Output);
  TOutput* Of(wl_output* Output);
  TOutput* Of(zxdg_output_v1* Place);
  void Announced();

  std::function<void()> Changed_;
  zxdg_output_manager_v1* Manager_ = nullptr;
  std::vector<TOutput> Outputs_;
  TMonitorLayout Layout_;
  std::vector<TRect> Places_;  // each output's rectangle on the screen, as Outputs_
};
