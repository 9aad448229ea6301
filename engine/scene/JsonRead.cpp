// A JSON document built from nlohmann's SAX events, so that depth, numbers and keys given twice
// are checked as the text is read, with the pointer of the place where a check fails.
#include "engine/scene/JsonRead.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"

namespace vox {

using nlohmann::json;

namespace {

class Builder {
  public:
    json root;
    std::string pointer;  // where the first problem is
    std::string message;

    bool null() { return add(json(nullptr)); }
    bool boolean(bool v) { return add(json(v)); }
    bool number_integer(json::number_integer_t v) { return add(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return add(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) {
        // The text parser turns a number too large for a double (1e400) into infinity.
        if (!std::isfinite(v)) return fail("a number out of range");
        return add(json(v));
    }
    bool string(json::string_t& v) { return add(json(std::move(v))); }
    bool binary(json::binary_t&) { return fail("binary data is not JSON"); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& k) {
        keys_.back() = k;
        // The reader would keep the last of two equal keys without a word, and a designer's edit
        // of the first would change nothing.
        if (stack_.back()->contains(k)) return fail("the key \"" + k + "\" is given twice");
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // A number too large even for a double (1e400): said where it stands, like any value.
        if (dynamic_cast<const json::out_of_range*>(&ex)) return fail("a number out of range");
        std::string what = ex.what();
        auto at = what.find("at line");
        if (at != std::string::npos) what = what.substr(at);
        // The reader quotes the bytes it stopped at; a message never shows a file's contents
        // (the file may be one that should never have been read), the line and column suffice.
        if (auto quoted = what.find("; last read:"); quoted != std::string::npos)
            what.erase(quoted);
        pointer.clear();
        message = "malformed JSON " + what;
        return false;
    }

  private:
    // The pointer of the value about to be added: in an array that is still being filled, the
    // next index; in the ones further out, the element being built (their last).
    std::string here() const {
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const json& c = *stack_[i];
            if (c.is_array()) {
                size_t n = c.size();
                p += "/" + std::to_string(i + 1 < stack_.size() ? n - 1 : n);
            } else {
                p += "/" + jsonPointerKey(keys_[i]);
            }
        }
        return p;
    }
    bool fail(std::string why) {
        pointer = here();
        message = std::move(why);
        return false;
    }
    json* place(json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        json& slot = top[keys_.back()];
        slot = std::move(v);
        return &slot;
    }
    bool add(json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(json&& container) {
        if (stack_.size() >= size_t(kMaxJsonDepth))
            return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        stack_.push_back(place(std::move(container)));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }

    std::vector<json*> stack_;
    std::vector<std::string> keys_;  // the current key of each open object
};

}  // namespace

std::string jsonPointerKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

JsonDoc parseJson(std::string_view text, const std::string& displayFile) {
    Builder b;
    bool ok = json::sax_parse(text, &b, json::input_format_t::json, true, false);
    if (!ok || !b.message.empty())
        return Error{displayFile, b.pointer, b.message.empty() ? "malformed JSON" : b.message};
    return std::shared_ptr<const json>(std::make_shared<const json>(std::move(b.root)));
}

JsonDoc readJsonFile(const std::string& path, const std::string& displayFile, bool* missing) {
    FileBytes file = readWholeFile(path);
    if (missing) *missing = file.missing();
    if (!file.ok()) return Error{displayFile, "", file.status.message()};
    return parseJson(file.bytes, displayFile);
}

}  // namespace vox
