/*
 * Opens libgstreamer at run time through dlopen and dlsym, then builds a playbin pipeline for the
 * file with fake sinks. It pauses the pipeline, waits up to ten seconds and walks every element in
 * its bins to collect factory names. GstApi holds the function pointers once for the process.
 * ProbeGStreamerElements sets error at each failing step, so the dialog can show the reason.
 */
#include "dialogs/online/gstreamer_probe.h"

#include <dlfcn.h>

#include <QUrl>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lx::gui {

namespace {

// Layout-compatible with GLib's GValue: a type word and two data words.
struct ProbeValue {
  std::size_t type = 0;
  std::uint64_t data[2] = {0, 0};
};

// These mirror GStreamer's state, state-change and iterator result values, which the calls below
// take or return as plain ints.
constexpr int kStateNull = 1;
constexpr int kStatePaused = 3;
constexpr int kChangeFailure = 0;
constexpr int kIteratorOk = 1;
constexpr int kIteratorResync = 2;
// Ten seconds in nanoseconds, the unit gst_element_get_state takes for its timeout.
constexpr std::uint64_t kReadyWaitNs = 10ULL * 1000 * 1000 * 1000;

struct GstApi {
  void* handle = nullptr;
  int (*initCheck)(int*, char***, void**) = nullptr;
  void* (*parseLaunch)(const char*, void**) = nullptr;
  int (*setState)(void*, int) = nullptr;
  int (*getState)(void*, int*, int*, std::uint64_t) = nullptr;
  void* (*iterateRecurse)(void*) = nullptr;
  int (*iteratorNext)(void*, ProbeValue*) = nullptr;
  void (*iteratorResync)(void*) = nullptr;
  void (*iteratorFree)(void*) = nullptr;
  void* (*getFactory)(void*) = nullptr;
  char* (*objectName)(void*) = nullptr;
  void (*objectUnref)(void*) = nullptr;
  void* (*valueObject)(const ProbeValue*) = nullptr;
  void (*valueUnset)(ProbeValue*) = nullptr;
  void (*free)(void*) = nullptr;

  bool Load() {
    handle = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    // The lambda casts dlsym's result to each member's own pointer type, so one helper fills them
    // all; the && chain stops at the first missing symbol.
    auto get = [this](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      return fn != nullptr;
    };
    return get(initCheck, "gst_init_check") && get(parseLaunch, "gst_parse_launch") &&
           get(setState, "gst_element_set_state") && get(getState, "gst_element_get_state") &&
           get(iterateRecurse, "gst_bin_iterate_recurse") && get(iteratorNext, "gst_iterator_next") &&
           get(iteratorResync, "gst_iterator_resync") && get(iteratorFree, "gst_iterator_free") &&
           get(getFactory, "gst_element_get_factory") && get(objectName, "gst_object_get_name") &&
           get(objectUnref, "gst_object_unref") && get(valueObject, "g_value_get_object") &&
           get(valueUnset, "g_value_unset") && get(free, "g_free");
  }
};

}  // namespace

GStreamerProbe ProbeGStreamerElements(const std::string& path) {
  GStreamerProbe probe;
  // Kept open: GStreamer cannot be unloaded once initialised.
  static GstApi api;
  // A function-local static runs Load once, on the first call, and later probes reuse that result
  // even when it failed.
  static const bool loaded = api.Load();
  if (!loaded) {
    probe.error = "The GStreamer library (libgstreamer-1.0.so.0) is not installed";
    return probe;
  }
  probe.libraryFound = true;
  if (!api.initCheck(nullptr, nullptr, nullptr)) {
    probe.error = "GStreamer could not be initialised";
    return probe;
  }
  // The path becomes a percent-encoded file URI, so spaces and reserved characters cannot break
  // the quoted launch description.
  const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded();
  const std::string description = "playbin uri=\"" + uri.toStdString() + "\" video-sink=fakesink audio-sink=fakesink";
  void* pipeline = api.parseLaunch(description.c_str(), nullptr);
  if (!pipeline) {
    probe.error = "The GStreamer element \"playbin\" is missing (package gstreamer1.0-plugins-base)";
    return probe;
  }
  api.setState(pipeline, kStatePaused);
  int state = 0, pending = 0;
  // playable needs both a non-failing result within the wait and the paused state actually
  // reached, so a change still pending after ten seconds counts as not playable.
  probe.playable = api.getState(pipeline, &state, &pending, kReadyWaitNs) != kChangeFailure && state == kStatePaused;

  void* it = api.iterateRecurse(pipeline);
  ProbeValue value;
  // A resync result means the bin changed during the walk, so the names gathered so far are
  // dropped and the walk starts over, within 1000 steps in all.
  for (int guard = 0; it && guard < 1000; ++guard) {
    const int result = api.iteratorNext(it, &value);
    if (result == kIteratorResync) {
      probe.elements.clear();
      api.iteratorResync(it);
      continue;
    }
    if (result != kIteratorOk) break;
    if (void* element = api.valueObject(&value)) {
      void* factory = api.getFactory(element);
      char* name = factory ? api.objectName(factory) : nullptr;
      probe.elements.push_back(name ? name : "");
      if (name) api.free(name);
    }
    // Each item is unset and the value zeroed, so the next gst_iterator_next gets an empty value
    // to fill.
    api.valueUnset(&value);
    value = ProbeValue{};
  }
  if (it) api.iteratorFree(it);
  api.setState(pipeline, kStateNull);
  api.objectUnref(pipeline);
  if (!probe.playable) probe.error = "The installed GStreamer plug-ins cannot play this file";
  return probe;
}

}  // namespace lx::gui
