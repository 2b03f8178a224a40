#pragma once
// A small JSON writer for quintor-lab's one-object outputs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace quintor::lab {

class JsonWriter {
  public:
    JsonWriter& beginObject() {
        separate();
        out_ += '{';
        first_ = true;
        return *this;
    }
    JsonWriter& endObject() {
        out_ += '}';
        first_ = false;
        return *this;
    }
    JsonWriter& beginArray() {
        separate();
        out_ += '[';
        first_ = true;
        return *this;
    }
    JsonWriter& endArray() {
        out_ += ']';
        first_ = false;
        return *this;
    }
    JsonWriter& key(std::string_view k) {
        separate();
        string(k);
        out_ += ':';
        first_ = true;  // the value follows without a comma
        return *this;
    }
    template <class T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)JsonWriter& value(T v) {
        separate();
        out_ += std::to_string(v);
        return *this;
    }
    JsonWriter& value(bool v) {
        separate();
        out_ += v ? "true" : "false";
        return *this;
    }
    JsonWriter& value(std::string_view v) {
        separate();
        string(v);
        return *this;
    }
    JsonWriter& value(const char* v) { return value(std::string_view(v)); }
    JsonWriter& null() {
        separate();
        out_ += "null";
        return *this;
    }
    template <class T>
    JsonWriter& field(std::string_view k, T v) {
        key(k);
        return value(v);
    }

    const std::string& str() const { return out_; }

  private:
    void separate() {
        if (!first_ && !out_.empty() && out_.back() != '[' && out_.back() != '{') out_ += ',';
        first_ = false;
    }
    // Texts from files are single-byte (Latin-1) characters: a control character or a byte
    // of 0x7F and above is written as the escape of its Latin-1 character, so the output stays
    // valid (ASCII) JSON whatever a damaged or foreign file holds.
    void string(std::string_view s) {
        out_ += '"';
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += char(c);
            } else if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else
                out_ += char(c);
        }
        out_ += '"';
    }
    std::string out_;
    bool first_ = true;
};

}  // namespace quintor::lab
