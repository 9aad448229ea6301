// The real voxarcade program against hostile input: a folder where a file belongs, nesting far
// too deep, sizes no picture can have, numbers no option or field can hold. Each case must end
// with its exit code and its one error line; none may abort or run out of stack.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process and judges it from outside, by exit code, stdout and
// stderr. Two tables feed the tests. In cases() a row has a function that writes the bad files
// into a fresh temporary folder and returns the arguments, plus a pattern for an error line; in
// badOptions() a row has bare arguments and the exact message. Both go through runApp, which
// quotes the arguments for the shell, sends the streams to files and reads them back into this
// struct. Cases that need altered content build a Content first, so that the shipped files stay as
// they are.
struct AppRun {
    int exitCode = -1;
    std::string out, err;
};

// Inside single quotes the shell takes everything literally but the single quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Without
// the quoting, the option with a newline in badOptions() would be split into two commands.
std::string shellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Blocks until the program has ended. The streams go to fixed names in `folder`, and each call
// overwrites them, so one folder serves many runs in turn but not two at once. The folder must
// exist already.
AppRun runApp(const std::vector<std::string>& args, const std::string& folder) {
    std::string cmd = shellQuoted(VOX_APP_PATH);
    for (const std::string& a : args) cmd += " " + shellQuoted(a);
    std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
    // The two variables are set for this one command only; with the dummy drivers the run needs
    // neither a screen nor a sound device.
    cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + cmd + " >" + shellQuoted(out) + " 2>" +
          shellQuoted(err);
    int status = std::system(cmd.c_str());
    AppRun r;
    // The status is that of the shell which std::system starts. A shell reports a child killed by
    // a signal as 128 plus its number, and the second branch gives the same figure when the shell
    // itself was ended by one. An abort (signal 6) thus shows as 134, which no case expects.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = vox::readWholeFile(out).bytes;
    r.err = vox::readWholeFile(err).bytes;
    return r;
}

// Splits at newlines and drops them. "a\nb\n" and "a\nb" both give two lines, an empty text gives
// none, and an empty line in the middle is kept as an empty string. The onlyLine check counts on a
// final newline adding no extra entry.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        // When the last line had no newline, this lands one past the end and the loop stops.
        start = end + 1;
    }
    return out;
}

// A content folder that is the shipped content, through links, with some files of its own.
struct Content {
    std::string root;
    // The parent folder must exist. Make only one Content in a parent: a second one would find the
    // links of the first in place, and create_symlink throws on a name that is taken.
    explicit Content(const std::string& parent) : root(parent + "/content") {
        fs::create_directory(root);
        for (const auto& e : fs::directory_iterator(VOX_CONTENT_DIR)) {
            std::string name = e.path().filename().string();
            // These two become real folders with a link for each entry, because put() replaces
            // single files inside them. If the folder itself were a link, put() would delete and
            // write in the shipped content.
            if (name == "scenes" || name == "templates") {
                fs::create_directory(root + "/" + name);
                for (const auto& inner : fs::directory_iterator(e.path()))
                    fs::create_symlink(inner.path(),
                                       root + "/" + name + "/" + inner.path().filename().string());
            } else {
                fs::create_symlink(e.path(), root + "/" + name);
            }
        }
    }
    // Replaces `relative` with `text`, or with a folder when `text` is null.
    void put(const std::string& relative, const char* text) const {
        // The folder part of `relative` must be the root or one of the two real folders, scenes
        // and templates; below a linked folder the change would reach the shipped files.
        std::string p = root + "/" + relative;
        // Removes the link and not what it points to. Without this step the stream would follow
        // the link and overwrite the shipped file. A name that does not exist yet is no error,
        // which is how the T0, T1 and later templates get added.
        fs::remove(p);
        if (text)
            std::ofstream(p) << text;
        else
            fs::create_directory(p);
    }
    // Lets the generated texts be passed as they are; the text ends at its first zero byte. An
    // empty string writes an empty file and does not make a folder, since its pointer is not null.
    void put(const std::string& relative, const std::string& text) const {
        put(relative, text.c_str());
    }
};

// Builds the text directly, with no recursion and no JSON library, so the depth is free. Two
// levels give {"format": 1, "objects": [{"children": [{"children": []}]}]}. A level adds an object
// and an array: 120 levels make 242 open brackets, still below the 256 of the reader's message, so
// that case gets as far as the limit of 100 objects, while 9,000 stops at the first limit.
std::string deepScene(int levels) {
    std::string s = R"({"format": 1, "objects": [)";
    for (int i = 0; i < levels; ++i) s += R"({"children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s + "]}";
}

// Makes length + 1 sprites: s0 draws s1, s1 draws s2, and so on to the last, a plain white
// rectangle. The chain has an end and no missing name, so its depth is the only thing to complain
// about. With s0 as the first, s31 is the 32nd sprite, and its reference to s32 is the one that
// goes past 32.
std::string compositeChain(int length) {
    std::string s = R"({"sprites": {)";
    for (int i = 0; i < length; ++i)
        s += "\"s" + std::to_string(i) + "\": {\"shapes\": [{\"sprite\": \"s" +
             std::to_string(i + 1) + "\"}]}, ";
    return s + "\"s" + std::to_string(length) +
           "\": {\"shapes\": [{\"rect\": [1, 1], \"fill\": " + "\"#ffffff\"}]}}}";
}

// The shipped Game scene with a designer value added to the character's VoiceJump, and the
// pointer of that value.
std::pair<std::string, std::string> gameSceneWithJumpForce(const std::string& value) {
    // The text is edited as text, and the parsed copy serves only to find the component. A value
    // such as 1e400 does not fit a JSON number object, so it could not be put in through the
    // parsed document and written out again.
    std::string text = vox::readWholeFile(std::string(VOX_CONTENT_DIR) + "/scenes/Game.json").bytes;
    nlohmann::json doc = nlohmann::json::parse(text);
    std::string pointer;
    for (size_t i = 0; i < doc["objects"].size(); ++i) {
        const auto& o = doc["objects"][i];
        // Looks at top-level objects only; a character nested under another object's children
        // would not be found.
        if (o.value("name", "") != "PlayerSprite") continue;
        for (size_t c = 0; c < o["components"].size(); ++c)
            if (o["components"][c]["type"] == "VoiceJump")
                pointer = "/objects/" + std::to_string(i) + "/components/" + std::to_string(c) +
                          "/jumpForce";
    }
    // The scene no longer has the object or the component. The pair of empty strings makes the
    // caller write an empty scene file, so the case fails for want of the expected jumpForce line.
    if (pointer.empty()) return {};
    // The designer's own value when the scene sets one, else a new key.
    std::regex own(R"re(("type": "VoiceJump",[^}]*"jumpForce":\s*)[-+.0-9eE]+)re");
    // The pattern cannot cross a closing brace, so the jumpForce it finds follows the VoiceJump
    // type within the same braces. The number alone is swapped: the first group keeps all that
    // stands before it, and prefix and suffix keep the rest of the file.
    if (std::smatch m; std::regex_search(text, m, own))
        return {m.prefix().str() + m[1].str() + value + m.suffix().str(), pointer};
    // The comma is part of the key, so another field is known to follow, and the inserted one can
    // end in a comma too: "type": "VoiceJump", "jumpForce": 1e39, and then the old next field. A
    // scene file with other spacing after the colon would not match.
    const std::string key = R"("type": "VoiceJump",)";
    size_t at = text.find(key);
    if (at == std::string::npos) return {};
    text.insert(at + key.size(), " \"jumpForce\": " + value + ",");
    return {text, pointer};
}

// The shipped settings with one change made by `edit`.
std::string shippedSettingsWith(const std::function<void(nlohmann::json&)>& edit) {
    // The change is made on the parsed document and written out anew, so key order and spacing may
    // differ from the shipped file. An object here holds a key once, which is why the case with a
    // repeated key writes its text by hand.
    nlohmann::json doc = nlohmann::json::parse(
        vox::readWholeFile(std::string(VOX_CONTENT_DIR) + "/settings.json").bytes);
    edit(doc);
    return doc.dump(2);
}

// One row of the table. The setup function is stored and not run while the table is built; it runs
// inside the test, with that test's own temporary folder.
struct BadInput {
    // Also becomes the test's name once spaces and signs turn into underscores, so two rows must
    // still differ after that.
    const char* name;
    // Prepares the data folder, content and files in `dir`; returns the arguments.
    std::function<std::vector<std::string>(const std::string& dir)> setUp;
    // 0 for the rows where the program warns and carries on, 2 for those where it refuses the
    // input.
    int exitCode;
    std::string errorLine;  // a regular expression one line of stderr must match whole
    bool onlyLine = false;  // and it is the only line on stderr
};

// GoogleTest finds this by its argument type and uses it to show the parameter; otherwise it would
// print the struct's raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// A piece of a regular expression, hence the escaped brackets and dot. A float ends near 3.4e38,
// so 1e39 is too large for it but fits a double; 1e400 fits neither, and its row expects a shorter
// message without this bracket.
const std::string kFloatRange = R"(a number out of range \(a float field holds at most 3\.4e38\))";

// Keeps the save data inside the test's own folder and ends the run after five frames. The case's
// own arguments come last, and one of them gives --frames a second time.
std::vector<std::string> headless(const std::string& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir + "/data", "--frames", "5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The patterns must match a whole line, so those that begin with .* leave what stands before the
// path open. The ones built on shipped files depend on their content: a change there can call for
// a change here.
std::vector<BadInput> cases() {
    return {
        {"a folder for the preference file",
         [](const std::string& d) {
             // Makes the data folder and, inside it, a folder with the name of the preference
             // file. The run must still end with 0, on an empty table.
             fs::create_directories(d + "/data/PlayerPrefs.txt");
             return headless(d, {"--scene", "Menu"});
         },
         0,
         R"(\[warning\] TextPrefs load: cannot read .*/data/PlayerPrefs\.txt \(is a folder, not a file\); starting with an empty table)"},
        {"a folder for the preference file, dumped",
         [](const std::string& d) {
             fs::create_directories(d + "/data/PlayerPrefs.txt");
             // Built without headless(), because a dump needs no scene and no number of frames.
             return std::vector<std::string>{"--headless", "--data-dir", d + "/data",
                                             "--dump-store"};
         },
         0,
         R"(\[warning\] TextPrefs load: cannot read .*PlayerPrefs\.txt \(is a folder, not a file\).*)"},
        {"a folder as the microphone file",
         [](const std::string& d) {
             // The test's own folder stands in for the file: it exists and can be opened by path,
             // but is not a file.
             return headless(d, {"--scene", "Game", "--mic-file", d});
         },
         2, R"(\[error\] --mic-file .*: is a folder, not a file)"},
        {"a folder as the input script",
         [](const std::string& d) {
             return headless(d, {"--input-script", d});
         },
         2, R"(\[error\] .*: is a folder, not a file)"},
        {"a folder for the settings",
         [](const std::string& d) {
             Content c(d);
             c.put("settings.json", nullptr);
             return headless(d, {"--content-dir", c.root});
         },
         2, R"(\[error\] content/settings\.json: is a folder, not a file)"},
        {"a folder for the sprites",
         [](const std::string& d) {
             Content c(d);
             c.put("sprites.json", nullptr);
             return headless(d, {"--content-dir", c.root, "--scene", "Start"});
         },
         2, R"(.*content/sprites\.json: is a folder, not a file)"},
        {"a folder for a template",
         [](const std::string& d) {
             Content c(d);
             c.put("templates/Coin.json", nullptr);
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2, R"(\[error\] content/templates/Coin\.json: is a folder, not a file)"},
        {"scene children nested 9,000 deep",
         [](const std::string& d) {
             Content c(d);
             c.put("scenes/Game.json", deepScene(9000));
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/scenes/Game\.json: /objects/0(/children/0)+: nested deeper than 256 levels)"},
        {"scene children nested 120 deep",
         [](const std::string& d) {
             Content c(d);
             // The pattern asks for exactly 100 steps of /children/0 below /objects/0, so the
             // complaint must name the 101st object, the first one past the limit.
             c.put("scenes/Game.json", deepScene(120));
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/scenes/Game\.json: /objects/0(/children/0){100}: nested too deeply \(more than 100 objects and template copies inside one another\))"},
        {"templates copying one another 200 deep",
         [](const std::string& d) {
             Content c(d);
             // T0 to T199 each hold a copy of the next, and T200 is a plain object. The chain is
             // therefore finite and each name exists, leaving the depth as the only fault. The
             // pattern leaves open which template gets named.
             for (int i = 0; i < 200; ++i)
                 c.put("templates/T" + std::to_string(i) + ".json",
                       R"({"object": {"children": [{"template": "T)" + std::to_string(i + 1) +
                           R"("}]}})");
             c.put("templates/T200.json", R"({"object": {"name": "Leaf"}})");
             c.put("scenes/Game.json", R"({"objects": [{"template": "T0"}]})");
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/templates/T\d+\.json: /object/children/0/template: nested too deeply .*)"},
        {"a sprite composite chain of 10,000",
         [](const std::string& d) {
             Content c(d);
             c.put("sprites.json", compositeChain(10000));
             return headless(d, {"--content-dir", c.root, "--scene", "Start"});
         },
         2,
         R"(.*content/sprites\.json: /sprites/s31/shapes/0/sprite: sprites nested too deeply \(more than 32 inside one another\))"},
        {"a circle too large for any picture",
         [](const std::string& d) {
             Content c(d);
             c.put("sprites.json",
                   R"({"sprites":{"r":{"shapes":[{"circle":77777770,"fill":"#1d1d1d"}]}}})");
             return headless(d, {"--content-dir", c.root, "--scene", "Start"});
         },
         2,
         R"(.*content/sprites\.json: /sprites/r/shapes/0/circle: out of range \(-100000 to 100000\))"},
        {"a jump force beyond any float",
         [](const std::string& d) {
             Content c(d);
             auto [scene, pointer] = gameSceneWithJumpForce("1e39");
             c.put("scenes/Game.json", scene);
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/scenes/Game\.json: /objects/\d+/components/\d+/jumpForce: )" +
             kFloatRange},
        {"a jump force beyond any double",
         [](const std::string& d) {
             Content c(d);
             // The pattern ends right after "out of range", and the match is of the whole line, so
             // the float message with its added bracket would not pass here.
             auto [scene, pointer] = gameSceneWithJumpForce("1e400");
             c.put("scenes/Game.json", scene);
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/scenes/Game\.json: /objects/\d+/components/\d+/jumpForce: a number out of range)"},
        {"an unknown scene",
         [](const std::string& d) {
             return headless(d, {"--scene", "Nowhere"});
         },
         2,
         R"(\[error\] content/scenes/index\.json: scene not found: 'Nowhere' is not in content/scenes/index\.json)",
         true},
        {"a scene with a bad value",
         [](const std::string& d) {
             Content c(d);
             c.put(
                 "scenes/Game.json",
                 R"({ "format": 1, "objects": [ { "components": [ { "type": "Text", "text": 5 } ] } ] })");
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/scenes/Game\.json: /objects/0/components/0/text: expected a string)",
         true},
        // Of two equal keys the reader would keep the last without a word: every file says so.
        {"a scene giving a field twice",
         [](const std::string& d) {
             // The repeated key has another field between its two places, so a check of
             // neighbouring keys alone would not pass.
             Content c(d);
             c.put("scenes/Game.json",
                   R"({"format": 1, "objects": [{"components": [)"
                   R"({"type": "Text", "text": "a", "fontSize": 20, "text": "b"}]}]})");
             return headless(d, {"--content-dir", c.root, "--scene", "Game"});
         },
         2,
         R"(\[error\] content/scenes/Game\.json: /objects/0/components/0/text: the key "text" is given twice)",
         true},
        {"a sprite defined twice",
         [](const std::string& d) {
             Content c(d);
             c.put("sprites.json", R"({"format": 1, "sprites": {)"
                                   R"("dot": {"shapes": [{"circle": 0.5, "fill": "#ffffff"}]},)"
                                   R"("dot": {"shapes": [{"circle": 0.2, "fill": "#000000"}]}}})");
             return headless(d, {"--content-dir", c.root, "--scene", "Start"});
         },
         2, R"(.*content/sprites\.json: /sprites/dot: the key "dot" is given twice)"},
        {"settings giving a key twice",
         [](const std::string& d) {
             Content c(d);
             c.put("settings.json", R"({"layers": ["Default"], "layers": ["Default", "Player"]})");
             return headless(d, {"--content-dir", c.root});
         },
         2, R"(\[error\] content/settings\.json: /layers: the key "layers" is given twice)"},
        {"an input step giving its time twice",
         [](const std::string& d) {
             // Written straight into the test's folder, as the script is named by an option and is
             // no part of the content.
             std::ofstream(d + "/script.json")
                 << R"({"format": 1, "steps": [{"at": 1, "key": "Escape", "at": 2}]})";
             return headless(d, {"--input-script", d + "/script.json"});
         },
         2, R"(\[error\] .*/script\.json: /steps/0/at: the key "at" is given twice)"},
        {"an input step due after a day",
         [](const std::string& d) {
             std::ofstream(d + "/script.json")
                 << R"({"format": 1, "steps": [{"at": 2222222220, "key": "Escape"}]})";
             return headless(d, {"--input-script", d + "/script.json"});
         },
         2,
         R"(\[error\] .*/script\.json: /steps/0/at: expected a time in seconds from 0 to 86400 \(a day\))"},
        {"a microphone file that is no WAV",
         [](const std::string& d) {
             // Has the first four letters of a WAV file and no valid header after them, so a check
             // of those letters alone would let it through. The pattern accepts whatever reason is
             // given.
             std::ofstream(d + "/hum.wav") << "RIFF but nothing after it";
             return headless(d, {"--scene", "Game", "--mic-file", d + "/hum.wav"});
         },
         2, R"(\[error\] --mic-file .*/hum\.wav: .+)", true},
        {"a content folder that is not there",
         [](const std::string& d) {
             return headless(d, {"--content-dir", d + "/nowhere"});
         },
         2, R"(voxarcade: --content-dir .*/nowhere: no such folder)", true},
        {"an unknown layer in the settings",
         [](const std::string& d) {
             Content c(d);
             // Appends a pair to the shipped list. The /2 in the expected pointer holds while the
             // shipped settings list exactly two pairs; with a third one, the new pair would be at
             // /3.
             c.put("settings.json", shippedSettingsWith([](nlohmann::json& s) {
                       s["ignoreLayerPairs"].push_back({"Footballer", "Nope"});
                   }));
             return headless(d, {"--content-dir", c.root, "--scene", "Football"});
         },
         2,
         R"re(\[error\] content/settings\.json: /ignoreLayerPairs/2: unknown layer \(see "layers"\))re"},
        {"a setting of the wrong type",
         [](const std::string& d) {
             Content c(d);
             c.put("settings.json",
                   shippedSettingsWith([](nlohmann::json& s) { s["ads"]["testMode"] = "yes"; }));
             return headless(d, {"--content-dir", c.root, "--scene", "Menu"});
         },
         2, R"(\[error\] content/settings\.json: ads/testMode: expected true or false)"},
        {"a remote configuration outside the content folder",
         [](const std::string& d) {
             Content c(d);
             // The path climbs out of the content folder, and the run must end over the setting
             // itself.
             c.put("settings.json", shippedSettingsWith([](nlohmann::json& s) {
                       s["remoteConfig"]["file"] = "../../../../etc/shadow";
                   }));
             return headless(d, {"--content-dir", c.root, "--scene", "Menu"});
         },
         2,
         R"(\[error\] content/settings\.json: remoteConfig/file: expected a file inside the content folder)"},
        {"a remote configuration that is no JSON, never quoted",
         [](const std::string& d) {
             Content c(d);
             // The Z is a marker: the pattern allows no Z between the position and the closing
             // words, so a message that quotes the file's text from its start fails the test.
             c.put("remote-config.json", "Zsecret");
             return headless(d, {"--content-dir", c.root, "--scene", "Menu", "--frames", "60"});
         },
         0,
         R"(\[warning\] Remote config: content/remote-config\.json: not valid JSON: malformed JSON at line 1, column 1: [^Z]*; fetched no values)"},
        {"an input script that is no JSON",
         [](const std::string& d) {
             std::ofstream(d + "/script.json") << "steps: none";
             return headless(d, {"--input-script", d + "/script.json"});
         },
         2, R"(\[error\] .*/script\.json: malformed JSON at line 1, column 1: .*)"},
    };
}

// The error is the bare message; the test adds the program's name in front and the newline at the
// end, and compares exactly.
struct Option {
    std::vector<std::string> args;
    std::string error;
};

std::vector<Option> badOptions() {
    // Ends with an open quote, which a row completes with the refused value and the closing quote.
    // The first value is one past the limit; inf, nan and 1e400 are spellings that common number
    // readers accept or overflow on.
    const std::string seconds = "--seconds needs a number from 0 to 35791394, not '";
    // 2147483648 is one more than a signed 32-bit integer holds. The row with --frames=0x10 also
    // covers the form with an equals sign, where option and value are a single argument.
    const std::string frames = "--frames needs a whole number from 0 to 2147483647, not '";
    return {
        {{"--seconds", "35791395"}, seconds + "35791395'"},
        {{"--seconds", "inf"}, seconds + "inf'"},
        {{"--seconds", "1e400"}, seconds + "1e400'"},
        {{"--seconds", "nan"}, seconds + "nan'"},
        {{"--seconds", "-1"}, seconds + "-1'"},
        {{"--frames", "2147483648"}, frames + "2147483648'"},
        {{"--frames", "2.5"}, frames + "2.5'"},
        {{"--frames", "lots"}, frames + "lots'"},
        {{"--frames=0x10"}, frames + "0x10'"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--ad-seconds", "nan"}, "--ad-seconds needs a number from 0 to 3600, not 'nan'"},
        {{"--ad-outcome", "sometimes"},
         "--ad-outcome needs completed, skipped, fails-to-show or never-loads, not 'sometimes'"},
        {{"--social-fail", "now"}, "--social-fail needs signin, reports or all, not 'now'"},
        {{"--frames"}, "--frames needs N"},
        {{"--server", "ftp://example.org"},
         "--server needs an http:// or https:// address, not 'ftp://example.org'"},
        {{"--server", "http://"}, "--server needs an address with a host name, not 'http://'"},
        {{"--server", "http://user:pw@example.org"},
         "--server needs an address without a user name or password, not 'http://user:pw@example.org'"},
        {{"--no-such\noption"}, "unknown option --no-such\\x0aoption (see --help)"},
    };
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsWithItsCodeAndItsErrorLine) {
    voxtest::TempFolder dir;
    std::vector<std::string> args = GetParam().setUp(dir.path());
    AppRun r = runApp(args, dir.path());
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    // Compiled once per test, before the lines are looked at; a malformed pattern throws and so
    // fails its own case.
    std::regex want(GetParam().errorLine);
    std::vector<std::string> lines = linesOf(r.err);
    bool found = false;
    // regex_match needs the whole line to fit, so extra words before or after the expected message
    // count as a miss. Other lines on stderr do no harm unless onlyLine is set.
    for (const std::string& l : lines) found = found || std::regex_match(l, want);
    EXPECT_TRUE(found) << "no line of stderr is " << GetParam().errorLine << "\nstderr:\n"
                       << r.err.substr(0, 4000);
    if (GetParam().onlyLine) {
        EXPECT_EQ(lines.size(), 1u) << r.err;
    }
}

// GoogleTest accepts only letters, digits and underscores here: "scene children nested 9,000 deep"
// becomes scene_children_nested_9_000_deep. The cast matters because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

// All options share one folder, which works because the runs come one after another and each
// overwrites the output files.
TEST(BadOptionTest, ExitsWithCodeTwoAndOneLineSayingWhatIsWrong) {
    voxtest::TempFolder dir;
    for (const Option& o : badOptions()) {
        // The tested option goes last, so the row with a bare --frames really has no value behind
        // it.
        std::vector<std::string> args = {"--headless", "--data-dir", dir.path()};
        args.insert(args.end(), o.args.begin(), o.args.end());
        AppRun r = runApp(args, dir.path());
        // Names the option in a failure message, since all rows run in one test; the second
        // argument is read only when there is one.
        SCOPED_TRACE(o.args[0] + (o.args.size() > 1 ? " " + o.args[1] : ""));
        EXPECT_EQ(r.exitCode, 2);
        // An exact comparison, so a second line or a stray warning fails as well. It also shows
        // that the newline inside the unknown option is printed as \x0a and does not break the
        // message in two.
        EXPECT_EQ(r.err, "voxarcade: " + o.error + "\n");
        EXPECT_EQ(r.out, "") << "nothing ran";
    }
}

}  // namespace
