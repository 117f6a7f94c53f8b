// The end of a batch on Linux: the power-off through systemd-logind on the system bus, the sound
// through libcanberra (the desktop's sound service, PulseAudio where it runs).

#include <canberra.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "ui/system_end_of_batch.h"

namespace tb::ui {
namespace {

constexpr const char* kLoginService = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kLoginManager = "org.freedesktop.login1.Manager";
constexpr int kBusTimeoutMs = 10000;
// A sound that has not ended by then is not waited for any longer.
constexpr auto kLongestSound = std::chrono::seconds(30);

QDBusMessage LoginManagerCall(const char* method) {
  return QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager, method);
}

// Shared with libcanberra's thread, which reports the end of the sound.
struct SoundEnd {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

void NoteSoundEnded(ca_context*, std::uint32_t, int, void* userData) {
  auto* end = static_cast<SoundEnd*>(userData);
  {
    std::lock_guard lock(end->mutex);
    end->done = true;
  }
  end->ended.notify_all();
}

}  // namespace

void RequestSystemPowerOff() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  // "yes" is the only answer under which a request without interaction can succeed.
  const QDBusMessage answer =
      bus.call(LoginManagerCall("CanPowerOff"), QDBus::Block, kBusTimeoutMs);
  if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty() ||
      answer.arguments().first().toString() != QStringLiteral("yes")) {
    return;
  }
  QDBusMessage powerOff = LoginManagerCall("PowerOff");
  powerOff << false;  // no interaction
  bus.call(powerOff, QDBus::Block, kBusTimeoutMs);
}

void PlaySystemSound(const std::filesystem::path& waveFile) {
  ca_context* context = nullptr;
  if (ca_context_create(&context) != CA_SUCCESS) return;
  ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Tesselbrook", CA_PROP_APPLICATION_ID,
                          "tesselbrook", nullptr);
  ca_proplist* properties = nullptr;
  if (ca_context_open(context) == CA_SUCCESS && ca_proplist_create(&properties) == CA_SUCCESS) {
    ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, waveFile.c_str());
    ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
    ca_proplist_sets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
    // Left behind on purpose if the sound outlasts the wait: the callback may still come.
    auto* end = new SoundEnd;
    bool waited = false;
    if (ca_context_play_full(context, 1, properties, NoteSoundEnded, end) == CA_SUCCESS) {
      std::unique_lock lock(end->mutex);
      waited = end->ended.wait_for(lock, kLongestSound, [end] { return end->done; });
    } else {
      waited = true;  // nothing plays: no callback will come
    }
    ca_proplist_destroy(properties);
    if (waited) delete end;
  }
  ca_context_destroy(context);
}

}  // namespace tb::ui
