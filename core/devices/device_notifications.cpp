/*
 * Turns USB plug and unplug events from a libudev monitor into delayed rescans of the portable
 * devices. UdevDeviceEventSource runs a poll loop on its own thread, maps each udev action to a
 * DeviceEvent and hands it to the sink; Stop wakes that loop through an eventfd and joins it.
 * ThreadOneShotTimer keeps one deadline and one callback under a mutex, and its thread runs the
 * callback with the lock released, so a Start while pending replaces both. DeviceNotifications
 * joins the two: each arrival or removal restarts the timer, and on expiry the timer runs
 * RescanDevices on its thread under rescanMutex_.
 */
#include "devices/device_notifications.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/log.h"
#include "platform/system_error.h"

namespace lx {

// ---- libudev source ----

UdevDeviceEventSource::~UdevDeviceEventSource() { Stop(); }

bool UdevDeviceEventSource::Start(Sink sink, std::string& error) {
  // Stopping first means a second Start releases the previous monitor, eventfd and thread before
  // creating new ones.
  Stop();
  // errno is cleared so that a failing step which leaves errno untouched is reported as ENODEV
  // below, not as an unrelated earlier code.
  errno = 0;
  udev_ = udev_new();
  if (udev_) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  // Only the usb subsystem's usb_device devtype is delivered, so interface nodes produce no
  // events.
  if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") >= 0 &&
      udev_monitor_enable_receiving(monitor_) >= 0) {
    // The eventfd is non-blocking, so Stop's write cannot block, and Run treats any readiness on
    // it as the signal to quit.
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ >= 0) {
      try {
        // Creating the thread can throw std::system_error; its code is turned into errno for the
        // error text.
        thread_ = std::thread(&UdevDeviceEventSource::Run, this, std::move(sink));
        return true;
      } catch (const std::system_error& e) {
        errno = e.code().value();
      }
    }
  }
  int code = errno != 0 ? errno : ENODEV;
  error = SystemErrorText(code);
  // Releases whatever was created before the failure; no thread exists at this point, so Stop only
  // closes and unrefs.
  Stop();
  return false;
}

void UdevDeviceEventSource::Stop() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    // Writing 1 makes the eventfd readable, so Run's poll returns and the loop ends before the
    // join.
    ssize_t written = write(stopFd_, &one, sizeof one);
    (void)written;
    thread_.join();
  }
  // Released only after the join, so Run never polls a closed fd or uses a monitor that has been
  // unref'd.
  if (stopFd_ >= 0) close(stopFd_);
  stopFd_ = -1;
  if (monitor_) udev_monitor_unref(monitor_);
  monitor_ = nullptr;
  if (udev_) udev_unref(udev_);
  udev_ = nullptr;
}

void UdevDeviceEventSource::Run(Sink sink) {
  int monitorFd = udev_monitor_get_fd(monitor_);
  for (;;) {
    // The stop fd comes first, so a stop is seen even while device events are also waiting.
    pollfd fds[2] = {{stopFd_, POLLIN, 0}, {monitorFd, POLLIN, 0}};
    // With no timeout the thread sleeps until an event or a stop; EINTR retries, and any other
    // poll error ends the thread without a report.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Any revents on the stop fd, an error included, ends the loop.
    if (fds[0].revents) return;
    if (!(fds[1].revents & POLLIN)) continue;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) continue;
    DeviceEvent event;
    const char* action = udev_device_get_action(device);
    std::string act = action ? action : "";
    // Other actions, such as bind, leave kind as Other, which OnDeviceChange ignores.
    if (act == "add")
      event.kind = DeviceEventKind::Arrival;
    else if (act == "remove")
      event.kind = DeviceEventKind::RemoveComplete;
    else if (act == "change")
      event.kind = DeviceEventKind::NodesChanged;
    const char* path = udev_device_get_syspath(device);
    event.deviceName = path ? path : "";
    // The path has already been copied into the event, so the device can be released before the
    // sink runs.
    udev_device_unref(device);
    // The sink runs on this thread with no lock held.
    if (sink) sink(event);
  }
}

// ---- timer ----

namespace {

class SteadyTimerClock : public TimerClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  // Without a deadline it waits until notified; an early return is harmless because Run checks its
  // state again.
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, const TimePoint* deadline) override {
    if (deadline)
      wake.wait_until(lock, *deadline);
    else
      wake.wait(lock);
  }
};

}  // namespace

ThreadOneShotTimer::ThreadOneShotTimer(std::shared_ptr<TimerClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SteadyTimerClock>()) {}

// quit_ is set and pending_ cleared under the lock, then waiters are notified, so Run leaves its
// wait; a callback that is already running finishes before the join returns.
ThreadOneShotTimer::~ThreadOneShotTimer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_ = false;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool ThreadOneShotTimer::Start(int delayMs, std::function<void()> fire) {
  std::lock_guard lock(mutex_);
  // Once destruction has begun Start refuses, and the caller then rescans at once.
  if (quit_) return false;
  // The thread is created on the first Start and reused for every later one.
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread(&ThreadOneShotTimer::Run, this);
    } catch (const std::system_error&) {
      return false;
    }
  }
  // Each Start replaces the deadline: Start(2000) at t=0 followed by Start(250) at t=100 fires
  // once, at t=350.
  deadline_ = clock_->Now() + std::chrono::milliseconds(delayMs);
  fire_ = std::move(fire);
  pending_ = true;
  // Wakes Run so that it recomputes its wait against the new deadline.
  wake_.notify_all();
  return true;
}

void ThreadOneShotTimer::Kill() {
  std::lock_guard lock(mutex_);
  // Only a callback that Run has not yet taken is cancelled; one already moved out still runs.
  pending_ = false;
  fire_ = nullptr;
}

void ThreadOneShotTimer::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // Woken by a start, a kill, the deadline or nothing: the state decides.
    if (!pending_ || clock_->Now() < deadline_) {
      const TimerClock::TimePoint deadline = deadline_;  // a start may move deadline_ meanwhile
      // With nothing pending it waits with no deadline until Start or the destructor notifies.
      clock_->Wait(lock, wake_, pending_ ? &deadline : nullptr);
      continue;
    }
    // The timer is killed when it fires.
    pending_ = false;
    // The callback is moved out and run without the lock, so it may call Start or Kill on this
    // timer without deadlock.
    auto fire = std::move(fire_);
    fire_ = nullptr;
    lock.unlock();
    if (fire) fire();
    // Relocked before quit_ is tested again.
    lock.lock();
  }
}

// ---- notifications ----

DeviceNotifications::DeviceNotifications(PortableDeviceEnumerator* enumerator, DevicesCallback onDevices,
                                         std::unique_ptr<OneShotTimer> timer)
    : enumerator_(enumerator),
      onDevices_(std::move(onDevices)),
      timer_(timer ? std::move(timer) : std::make_unique<ThreadOneShotTimer>()) {}

DeviceNotifications::~DeviceNotifications() {
  // Stopping the source first means no new event can schedule a rescan.
  UnregisterDeviceNotifications();
  // Done explicitly because members are destroyed in reverse order, which would destroy
  // rescanMutex_ while the timer's thread might still be using it.
  timer_.reset();  // waits for a rescan in progress
}

bool DeviceNotifications::RegisterDeviceNotifications(DeviceEventSource& source) {
  UnregisterDeviceNotifications();
  std::string error;
  // The lambda captures this; events arrive on the source's thread until Stop returns.
  if (!source.Start([this](const DeviceEvent& e) { OnDeviceChange(e); }, error)) {
    LogFormat("Unable to Register Device Notification ... Error: %s ", error.c_str());
    return false;
  }
  // source_ is kept only after a successful Start, so Unregister never stops a source that failed
  // to start.
  source_ = &source;
  return true;
}

void DeviceNotifications::UnregisterDeviceNotifications() {
  if (source_) source_->Stop();
  source_ = nullptr;
}

bool DeviceNotifications::OnDeviceChange(const DeviceEvent& event) {
  int delayMs = 0;
  switch (event.kind) {
    case DeviceEventKind::Arrival:
      LogFormat("Detection of Device Connection - Device Name: %s ", event.deviceName.c_str());
      delayMs = kArrivalRescanMs;
      break;
    case DeviceEventKind::RemoveComplete:
      LogFormat("Detection of Device Disconnection - Device Name: %s ", event.deviceName.c_str());
      delayMs = kRemovalRescanMs;
      break;
    case DeviceEventKind::NodesChanged:
      LogFormat("Detection of Device Node Changed - Device Name: %s ", event.deviceName.c_str());
      // Node changes are logged but schedule no rescan.
      return true;
    case DeviceEventKind::Other:
      return true;
  }
  // When the timer cannot be set, the rescan runs at once on the calling thread instead of the
  // timer's thread.
  if (!timer_->Start(delayMs, [this] { RescanDevices(); })) RescanDevices();
  return true;
}

void DeviceNotifications::RescanDevices() {
  // Keeps a rescan run directly here and one run from the timer from overlapping.
  std::lock_guard lock(rescanMutex_);
  std::vector<PortableDeviceEntry> devices;
  // A null enumerator leaves the table empty, and the callback still receives it.
  if (enumerator_) devices = enumerator_->EnumeratePortableDevices();
  if (onDevices_) onDevices_(devices);
}

}  // namespace lx
