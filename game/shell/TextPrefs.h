// The text preference file: a small typed table kept in memory and saved, only when asked, as one
// line in PlayerPrefs.txt in the data folder. It holds three keys of the game: "Mute", "Score"
// and "ScoreS". The table is read from the file once, at its first use; a read of a missing key
// stores the default, so the next flush writes that key too. A flush replaces the file
// atomically: after a crash the file is the old version or the new one, never a torn line, and
// copies of the game flushing at once each put a whole version in place.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Error.h"
#include "game/shell/PrefsFormat.h"

namespace vox {
class Engine;
}

namespace game {

class TextPrefs {
  public:
    static constexpr const char* kFileName = "PlayerPrefs.txt";

    // A table for the file in `folder`; an empty folder keeps the table in memory only.
    explicit TextPrefs(const std::string& folder);
    // Waits for a save still being written.
    ~TextPrefs();
    TextPrefs(const TextPrefs&) = delete;
    TextPrefs& operator=(const TextPrefs&) = delete;

    // The game's table: the file in the engine's data folder, read once per run of the game (per
    // engine) and flushed when that engine goes. A new engine reads the file afresh.
    static TextPrefs& shared(vox::Engine& engine);

    // Reads give the value under `key`; a missing key gets `fallback` stored under it. A key
    // holding another type gives `fallback` and is left as it is.
    int32_t readInt(std::string_view key, int32_t fallback = 0);
    bool readFlag(std::string_view key, bool fallback = false);
    float readFloat(std::string_view key, float fallback = 0);
    std::string readString(std::string_view key, std::string_view fallback = {});
    bool contains(std::string_view key);

    void writeInt(std::string_view key, int32_t value) { put(key, PrefsValue::ofInt(value)); }
    void writeFlag(std::string_view key, bool value) { put(key, PrefsValue::ofFlag(value)); }
    void writeFloat(std::string_view key, float value) { put(key, PrefsValue::ofFloat(value)); }
    void writeString(std::string_view key, std::string_view value) {
        put(key, PrefsValue::ofString(std::string(value)));
    }

    // Writes the whole table to the file when anything was changed since the start. A file that
    // cannot be written is a warning; the values stay in memory. True when the file is current.
    // Waits for any save still being written first, so the file ends as the table is now.
    bool flush();
    // The same write on a thread of its own, for a save in the middle of play: the frame goes on
    // at once, and the flush to the disk (which can take a long while when the disk is busy)
    // holds nothing up. Saves made while one is written leave only the newest to write next.
    // A save that cannot be written is warned about at the next save, wait or flush.
    void save();
    // Waits until every save made so far is in the file (or has failed); true when the last did.
    bool finishSaving();

    // Set by every write and by every read that stored its default; never cleared.
    bool changed() const { return changed_; }
    const std::string& path() const { return path_; }
    // Every entry, in the table's order (the file's, then new keys as they came).
    const std::vector<PrefsEntry>& entries();

  private:
    void load();
    const PrefsValue* find(std::string_view key);
    // The value under key when it has `type`; else stores `fallback` if the key is missing.
    const PrefsValue* readOrInsert(std::string_view key, PrefsType type,
                                   const PrefsValue& fallback);
    void put(std::string_view key, PrefsValue value);
    void writeSaves();
    // Reports how the saves written since the last call went (the same warning as a flush's).
    bool noteSaved();
    bool noteWritten(const vox::Status& written);

    std::string path_;
    bool loaded_ = false;
    bool changed_ = false;
    bool failing_ = false;  // the last flush could not write the file
    std::vector<PrefsEntry> entries_;
    std::unordered_map<std::string, size_t> index_;

    // The saving thread (started at the first save) and what it is handed.
    std::mutex saveMutex_;
    std::condition_variable saveWake_, saveIdle_;
    std::optional<std::string> toSave_;  // the newest bytes not yet taken by the thread
    bool saving_ = false;                // the thread is writing
    bool stopSaving_ = false;
    std::optional<std::string> saveError_;  // the last background write failed: why
    bool savedSince_ = false;               // a background write finished since the last note
    std::thread saver_;
};

}  // namespace game
