// Device lists and recordings.
#include "engine/audio/Microphones.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/MicrophoneDevice.h"
#include "engine/audio/SdlMicrophone.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

namespace vox {

// Keeps the list of microphones and copies what they capture into clips that the game holds. The
// list joins the devices added by hand with those SDL reports, and everything is looked up by
// name, an empty name standing for the default. startRecording() opens a device and stores a
// Recording, pull() then moves each frame's samples into its clip, and end() is the one way out,
// whether the recording was stopped, ran full, lost its device or has a clip nobody else holds.
// Recording and clip holders share the clip's live state, through which they see the write head
// and whether recording goes on.
struct Microphones::Recording {
    // The name after resolving, never empty: a recording is stored only once its device has been
    // found and opened.
    std::string device;
    std::shared_ptr<MicrophoneDevice> source;
    std::shared_ptr<SoundClip> clip;
    bool loop = true;
};

Microphones::Microphones() = default;

Microphones::~Microphones() {
    stopAll();
}

void Microphones::setSystemDevices(bool on) {
    system_ = on;
    // Makes the next entries() call scan the machine again.
    listed_ = false;
    if (!on) {
        systemList_.clear();
        systemDefault_.clear();
        sdl_.release();
    }
}

void Microphones::addDevice(std::shared_ptr<MicrophoneDevice> device) {
    if (!device) return;
    // Names identify devices, so a newcomer replaces an added device of the same name, and a
    // recording running under that name ends first.
    removeDevice(device->name());
    added_.push_back(std::move(device));
}

void Microphones::removeDevice(const std::string& name) {
    if (Recording* r = recording(name)) end(*r);
    std::erase_if(added_, [&](const auto& d) { return d->name() == name; });
}

void Microphones::removeAddedDevices() {
    while (!added_.empty()) removeDevice(added_.front()->name());
}

void Microphones::prefer(std::string name) {
    preferred_ = std::move(name);
}

void Microphones::refreshSystemList() {
    // Set before the early returns, so that entries() does not try again on each call when the
    // scan is switched off or has failed.
    listed_ = true;
    if (!system_ || sdlFailed_) return;
    if (Status up = sdl_.acquire(); !up) {
        sdlFailed_ = true;  // said once: a machine without audio stays without it
        log::warning("microphones: the audio system could not start (" + up.message() + ")");
        return;
    }
    // SDL finds the devices again on every count; keep the objects of the ones we already know.
    std::vector<std::shared_ptr<MicrophoneDevice>> now;
    // The 1 asks for capture devices. SDL may answer -1 when it cannot list them; the loop then
    // does not run and the list ends up empty.
    int n = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < n; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (!name) continue;
        auto known = std::find_if(systemList_.begin(), systemList_.end(),
                                  [&](const auto& d) { return d->name() == name; });
        now.push_back(known != systemList_.end() ? *known : std::make_shared<SdlMicrophone>(name));
    }
    // A device that has vanished leaves the list here, but a recording still using it keeps its
    // object alive through its own pointer.
    systemList_ = std::move(now);
    // The platform's own default input goes first among the machine's devices.
    char* def = nullptr;
    SDL_AudioSpec have{};
    // SDL allocates the name, so it is copied and then freed. If the query fails, the name from an
    // earlier scan stays.
    if (SDL_GetDefaultAudioInfo(&def, &have, 1) == 0 && def) {
        systemDefault_ = def;
        SDL_free(def);
    }
}

std::vector<Microphones::Entry> Microphones::entries() {
    if (!listed_) refreshSystemList();
    std::vector<Entry> out;
    // Added devices go in first, so one of them hides a system device with the same name.
    for (auto& d : added_) out.push_back({d->name(), d});
    if (system_)
        for (auto& d : systemList_)
            if (std::none_of(out.begin(), out.end(),
                             [&](const Entry& e) { return e.name == d->name(); }))
                out.push_back({d->name(), d});
    if (!preferred_.empty()) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Entry& e) { return e.name == preferred_; });
        // Moves the preferred device to the front and keeps the order of the others: A, B, C with
        // C preferred becomes C, A, B.
        if (it != out.end()) std::rotate(out.begin(), it, it + 1);
    }
    return out;
}

std::vector<std::string> Microphones::deviceNames() {
    refreshSystemList();  // a microphone may have been plugged in since
    std::vector<std::string> names;
    for (auto& e : entries()) names.push_back(e.name);
    return names;
}

std::string Microphones::defaultDevice() {
    auto list = entries();
    if (list.empty()) return {};
    // With nothing added or preferred, the platform's default input is the default here too.
    if (added_.empty() && preferred_.empty() && !systemDefault_.empty())
        for (auto& e : list)
            if (e.name == systemDefault_) return e.name;
    return list.front().name;
}

std::shared_ptr<MicrophoneDevice> Microphones::find(const std::string& name) {
    for (auto& e : entries())
        if (e.name == name) return e.device;
    return nullptr;
}

std::string Microphones::resolve(const std::string& device) {
    return device.empty() ? defaultDevice() : device;
}

Microphones::Recording* Microphones::recording(const std::string& device) {
    for (auto& r : recordings_)
        if (r->device == device) return r.get();
    return nullptr;
}

// Destroys r, so the caller must not touch it afterwards. The clip lives on for whoever else holds
// it, with its recording flag cleared.
void Microphones::end(Recording& r) {
    if (r.source) r.source->close();
    r.clip->live()->recording = false;
    std::erase_if(recordings_, [&](const auto& x) { return x.get() == &r; });
}

std::shared_ptr<SoundClip> Microphones::startRecording(const std::string& device, bool loop,
                                                       int seconds, int rate) {
    seconds = std::clamp(seconds, 1, kMaxSeconds);
    rate = std::clamp(rate, 1000, 192000);
    std::string name = resolve(device);
    // The old recording must end before the device is opened again below, since both would use the
    // same device object.
    if (Recording* old = recording(name)) end(*old);
    // An hour at 44100 Hz would be 158,760,000 frames; the limit of 33,554,432 cuts that to about
    // 760 seconds.
    int64_t frames = int64_t(seconds) * rate;
    if (frames > kMaxFrames) {
        log::warning("microphone: a clip of " + std::to_string(seconds) + " s at " +
                     std::to_string(rate) + " Hz is too long; recording into " +
                     std::to_string(kMaxFrames / rate) + " s");
        frames = kMaxFrames;
    }
    auto clip = SoundClip::makeLive("Microphone " + name, rate, int(frames));
    std::shared_ptr<MicrophoneDevice> source = name.empty() ? nullptr : find(name);
    if (!source) {
        log::warning(name.empty() ? std::string("microphone: there is no microphone to record from")
                                  : "microphone: there is no microphone named '" + name + "'");
        return clip;
    }
    if (Status opened = source->open(rate); !opened) {
        log::warning("microphone '" + name + "' could not be opened: " + opened.message());
        return clip;
    }
    auto r = std::make_unique<Recording>();
    r->device = name;
    r->source = std::move(source);
    r->clip = clip;
    r->loop = loop;
    // Raised only after the device has opened, so a clip returned from one of the failures above
    // never claims to be recording.
    clip->live()->recording = true;
    recordings_.push_back(std::move(r));
    return clip;
}

bool Microphones::isRecording(const std::string& device) {
    return recording(resolve(device)) != nullptr;
}

int Microphones::recordPosition(const std::string& device) {
    Recording* r = recording(resolve(device));
    // 0 is also a real position, at the start and after each wrap, so only isRecording() tells the
    // two cases apart.
    return r ? r->clip->live()->writeHead : 0;
}

void Microphones::stopRecording(const std::string& device) {
    if (Recording* r = recording(resolve(device))) end(*r);
}

void Microphones::stopAll() {
    while (!recordings_.empty()) end(*recordings_.front());
}

void Microphones::stopUnheld() {
    for (size_t i = 0; i < recordings_.size();) {
        Recording& r = *recordings_[i];
        // A count of one is the recording's own reference. end() moves the next recording into
        // slot i, so the index advances only when nothing was removed; pull() walks the list the
        // same way.
        if (r.clip.use_count() == 1)
            end(r);
        else
            ++i;
    }
}

void Microphones::pull(double seconds) {
    for (size_t i = 0; i < recordings_.size();) {
        Recording& r = *recordings_[i];
        // Devices append to the buffer, so samples left from the previous recording would
        // otherwise land in this clip too.
        scratch_.clear();
        bool alive = r.source->pull(seconds, scratch_);
        SoundClip& c = *r.clip;
        SoundClip::Live& live = *c.live();
        float* d = c.data();
        const int frames = c.frames();
        bool full = false;
        for (float s : scratch_) {
            d[live.writeHead] = s;
            ++live.written;
            // With 1000 frames and the head at 900, a block of 256 fills 900 to 999, wraps, and
            // goes on to 155, leaving the head at 156. Without looping, the last 156 samples are
            // dropped and the recording ends with the head at 0.
            if (++live.writeHead == frames) {
                live.writeHead = 0;
                if (!r.loop) {
                    full = true;  // a clip that does not loop is done when it is full
                    break;
                }
            }
        }
        // Checked after the copy, so whatever a failing device still handed over is kept in the
        // clip.
        if (!alive) log::warning("microphone '" + r.device + "' stopped delivering");
        if (!alive || full)
            end(r);
        else
            ++i;
    }
}

}  // namespace vox
