/*
 * Tracks each output the registry announces, plus an xdg-output object for its place once the
 * manager is known. Size comes from wl_output's current mode and position from wl_output geometry
 * or xdg-output, gathered in PendingBounds and copied to Bounds on done. Each done or removal
 * calls Announced, which lays every output out again and calls Changed_ only when the places
 * differ. Outputs_ and Places_ are matched by index. Callbacks look their record up by protocol
 * object on every event, so no pointer into Outputs_ is kept across a push_back or erase.
 */
#include "platform/backends/wayland/WaylandOutputs.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/backends/wayland/OutputLayout.h"
#include "xdg-output-unstable-v1-client-protocol.h"

TWaylandOutputs::~TWaylandOutputs() {
  for (TOutput& output : Outputs_) {
    // The xdg-output is destroyed before the wl_output it was made from; the manager goes last.
    if (output.Place != nullptr) zxdg_output_v1_destroy(output.Place);
    wl_output_destroy(output.Output);
  }
  if (Manager_ != nullptr) zxdg_output_manager_v1_destroy(Manager_);
}

TWaylandOutputs::TOutput* TWaylandOutputs::Of(wl_output* Output) {
  for (TOutput& output : Outputs_)
    if (output.Output == Output) return &output;
  return nullptr;
}

TWaylandOutputs::TOutput* TWaylandOutputs::Of(zxdg_output_v1* Place) {
  for (TOutput& output : Outputs_)
    if (output.Place == Place) return &output;
  return nullptr;
}

void TWaylandOutputs::Add(wl_registry* Registry, uint32_t Name, uint32_t Version) {
  TOutput output;
  output.Name = Name;
  // Bound at the lower of the offered version and 2: a compositor offering 4 gets 2.
  output.Output = static_cast<wl_output*>(wl_registry_bind(Registry, Name, &wl_output_interface, std::min(Version, 2u)));
  Outputs_.push_back(output);
  struct TListener {
    static void Geometry(void* Data, wl_output* Output, int32_t X, int32_t Y, int32_t, int32_t, int32_t, const char*,
                         const char*, int32_t) {
      TOutput* o = static_cast<TWaylandOutputs*>(Data)->Of(Output);
      // Once an xdg-output watches this output, its position wins and wl_output's is ignored.
      if (o != nullptr && o->Place == nullptr)
        o->PendingBounds = o->PendingBounds.Offset(X - o->PendingBounds.Left, Y - o->PendingBounds.Top);
    }
    static void Mode(void* Data, wl_output* Output, uint32_t Flags, int32_t Width, int32_t Height, int32_t) {
      TOutput* o = static_cast<TWaylandOutputs*>(Data)->Of(Output);
      // Only the current mode counts; other advertised modes are skipped. A Left of 1920 with
      // Width 2560 gives Right 4480.
      if (o == nullptr || (Flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
      o->PendingBounds = TRect{o->PendingBounds.Left, o->PendingBounds.Top, o->PendingBounds.Left + Width,
                               o->PendingBounds.Top + Height};
    }
    static void Done(void* Data, wl_output* Output) {
      auto* self = static_cast<TWaylandOutputs*>(Data);
      if (TOutput* o = self->Of(Output)) {
        o->Bounds = o->PendingBounds;
        // Marks the size as known, which xdg-output's done waits for.
        o->Done = true;
      }
      // Called even for an unknown output, so a layout is still attempted.
      self->Announced();
    }
    static void Scale(void*, wl_output*, int32_t) {}
  };
  // Bound at version 2 at most: the events of later versions never come.
  static const wl_output_listener listener = {.geometry = TListener::Geometry,
                                              .mode = TListener::Mode,
                                              .done = TListener::Done,
                                              .scale = TListener::Scale,
                                              .name = nullptr,
                                              .description = nullptr};
  // One static listener serves every output; this is its data.
  wl_output_add_listener(Outputs_.back().Output, &listener, this);
  // Does nothing until the place manager is known.
  WatchPlace(Outputs_.back());
}

void TWaylandOutputs::SetPlaceManager(zxdg_output_manager_v1* Manager) {
  Manager_ = Manager;
  // The manager may come after some outputs; those already added are watched now, later ones from
  // Add.
  for (TOutput& output : Outputs_) WatchPlace(output);
}

void TWaylandOutputs::WatchPlace(TOutput& Output) {
  // Keeps a second call from making a second xdg-output for one output.
  if (Manager_ == nullptr || Output.Place != nullptr) return;
  struct TListener {
    static void Position(void* Data, zxdg_output_v1* Place, int32_t X, int32_t Y) {
      if (TOutput* o = static_cast<TWaylandOutputs*>(Data)->Of(Place))
        o->PendingBounds = o->PendingBounds.Offset(X - o->PendingBounds.Left, Y - o->PendingBounds.Top);
    }
    static void Size(void*, zxdg_output_v1*, int32_t, int32_t) {}
    // Version 2 ends each announcement here as well as with wl_output's done.
    static void Done(void* Data, zxdg_output_v1* Place) {
      auto* self = static_cast<TWaylandOutputs*>(Data);
      TOutput* o = self->Of(Place);
      // Waits for wl_output's done, so bounds without a size are never applied.
      if (o == nullptr || !o->Done) return;
      o->Bounds = o->PendingBounds;
      self->Announced();
    }
    static void Name(void*, zxdg_output_v1*, const char*) {}
    static void Description(void*, zxdg_output_v1*, const char*) {}
  };
  static const zxdg_output_v1_listener listener = {TListener::Position, TListener::Size, TListener::Done,
                                                   TListener::Name, TListener::Description};
  Output.Place = zxdg_output_manager_v1_get_xdg_output(Manager_, Output.Output);
  zxdg_output_v1_add_listener(Output.Place, &listener, this);
}

bool TWaylandOutputs::Remove(uint32_t Name) {
  // Name is the registry's global name, not an output's own.
  auto it = std::find_if(Outputs_.begin(), Outputs_.end(), [Name](const TOutput& output) { return output.Name == Name; });
  if (it == Outputs_.end()) return false;
  if (it->Place != nullptr) zxdg_output_v1_destroy(it->Place);
  wl_output_destroy(it->Output);
  Outputs_.erase(it);
  // Lays the remaining outputs out again so Changed_ can report the loss.
  Announced();
  return true;
}

void TWaylandOutputs::Announced() {
  if (Update()) Changed_();
}

bool TWaylandOutputs::Update() {
  std::vector<TOutputPlace> places;
  // In Outputs_ order, with each output's Done flag.
  for (const TOutput& output : Outputs_) places.push_back({output.Bounds, output.Done});
  TOutputLayout layout = LayOutOutputs(places);
  // Compared before being overwritten; only Places count, so a change in Monitors alone reports
  // nothing, though Layout_ is still replaced.
  bool changed = layout.Places != Places_;
  Layout_ = layout.Monitors;
  Places_ = layout.Places;
  return changed;
}

std::vector<TWaylandOutputs::TShown> TWaylandOutputs::Shown() const {
  std::vector<TShown> shown;
  // Bounded by both sizes, since Places_ lags Outputs_ between an Add and the next Update; outputs
  // with empty places are left out.
  for (size_t i = 0; i < Outputs_.size() && i < Places_.size(); ++i)
    if (!Places_[i].IsEmpty()) shown.push_back({Outputs_[i].Name, Outputs_[i].Output, Places_[i]});
  return shown;
}
