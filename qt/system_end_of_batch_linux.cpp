// The end of a batch on Linux: the power-off through systemd-logind on the system bus, the sound
// through libcanberra (the desktop's sound service, PulseAudio where it runs).

#include <canberra.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "qt/system_end_of_batch.h"

namespace tb::qt {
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

// The failure in our words, then the bus's own.
std::string CallFailure(const char* failure, const QDBusMessage& answer) {
  return std::string(failure) + " (" + answer.errorMessage().toStdString() + ")";
}

// Why the login manager will not power off without interaction, by its answer to CanPowerOff.
std::string PowerOffRefusal(const QString& answer) {
  if (answer == QLatin1String("challenge")) {
    return "the login manager asks for an administrator's password to power off";
  }
  if (answer == QLatin1String("no")) return "the login manager does not let this user power off";
  if (answer == QLatin1String("na")) return "the login manager cannot power off this computer";
  return "the login manager answers \"" + answer.toStdString() + "\" to a power-off";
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

std::optional<std::string> RequestSystemPowerOff() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return "the system bus cannot be reached";
  // "yes" is the only answer under which a request without interaction can succeed.
  const QDBusMessage answer =
      bus.call(LoginManagerCall("CanPowerOff"), QDBus::Block, kBusTimeoutMs);
  if (answer.type() != QDBusMessage::ReplyMessage) {
    return CallFailure("the login manager cannot be reached", answer);
  }
  const QString canPowerOff =
      answer.arguments().isEmpty() ? QString() : answer.arguments().first().toString();
  if (canPowerOff != QLatin1String("yes")) return PowerOffRefusal(canPowerOff);
  QDBusMessage powerOff = LoginManagerCall("PowerOff");
  powerOff << false;  // no interaction
  const QDBusMessage done = bus.call(powerOff, QDBus::Block, kBusTimeoutMs);
  if (done.type() != QDBusMessage::ReplyMessage) {
    return CallFailure("the login manager refused the power-off", done);
  }
  return std::nullopt;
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

}  // namespace tb::qt
