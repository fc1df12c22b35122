/*
 * Reads a JSON text in one pass through nlohmann's SAX parser, so no document tree is built and
 * only the strings a shape names are kept. The parser pulls characters through CountingBuf and
 * reports events to RecordSax, which fills one slot per member and returns false to stop at the
 * first violation. The buffer's position then supplies the line and column of the message. Writing
 * goes the other way, joining names and values into one compact object.
 */
#include "runtime/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <streambuf>

#include "runtime/Text.h"

namespace tevak2::launcher {

namespace {

// A read-only stream over the text whose position tells how far the parser
// has read, so record-level errors can name a line and column too.
class CountingBuf : public std::streambuf {
public:
    // The get area is the whole text and underflow is not overridden, so the parser meets end of
    // file right after the last byte. The cast is there because setg takes non-const pointers; the
    // text is not copied and must outlive the buffer.
    explicit CountingBuf(std::string_view text) {
        char* p = const_cast<char*>(text.data());
        setg(p, p, p + text.size());
    }
    size_t consumed() const { return static_cast<size_t>(gptr() - eback()); }
};

std::string whereText(std::string_view text, size_t pos) {
    pos = std::min(pos, text.size());
    size_t line = 1, column = 0;
    for (size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Only events at depth 1 belong to the record itself. Anything deeper sits inside the value of an
// unknown member and is passed over, though it must still be well-formed JSON.
class RecordSax {
public:
    using json = nlohmann::json;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    RecordSax(std::string_view text, const CountingBuf& buf, const RecordShape& shape)
        : text_(text), buf_(buf), shape_(shape), values_(shape.members.size()) {}

    bool null() { return scalar("null"); }
    bool boolean(bool) { return scalar("boolean"); }
    bool number_integer(number_integer_t) { return scalar("integer"); }
    bool number_unsigned(number_unsigned_t) { return scalar("integer"); }
    bool number_float(number_float_t, const string_t&) { return scalar("number"); }
    bool binary(binary_t&) { return scalar("binary"); }

    bool string(string_t& s) {
        if (depth_ == 0) return fail("invalid type: string, expected " + std::string(shape_.typeName));
        if (depth_ == 1) {
            if (mode_ == Mode::Object) {
                // With no current member the string belongs to an unknown name and is dropped.
                if (member_) values_[*member_] = std::move(s);
                member_.reset();
                return true;
            }
            // Checked before the write, so an array with too many strings never indexes past the
            // slots.
            if (count_ >= values_.size()) return tooLong();
            values_[count_++] = std::move(s);
        }
        return true;
    }

    bool start_object(std::size_t) { return open(Mode::Object); }
    bool start_array(std::size_t) { return open(Mode::Array); }

    bool key(string_t& k) {
        if (depth_ != 1) return true;
        member_.reset();
        for (size_t i = 0; i < shape_.members.size(); ++i) {
            if (k != shape_.members[i]) continue;
            // A repeat is refused instead of letting the last one win: {"size":"1","size":"2"}
            // fails at the second key. Repeated unknown names pass.
            if (seen_[i]) return fail("duplicate member \"" + k + "\"");
            seen_[i] = true;
            member_ = i;
        }
        return true;
    }

    bool end_object() {
        if (--depth_ != 0) return true;
        // Runs only when the outermost object closes, since a member may arrive at any point
        // before that.
        for (size_t i = 0; i < shape_.members.size(); ++i)
            if (!seen_[i]) return fail("missing member \"" + std::string(shape_.members[i]) + "\"");
        return true;
    }

    bool end_array() {
        if (--depth_ != 0) return true;
        if (count_ != values_.size()) return tooLong();
        return true;
    }

    // Reached for syntax errors, whose text already names the position, so whereText is not added.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (error_.empty()) {
            // nlohmann's text carries its own "[json.exception...] " tag; keep the rest.
            std::string what = ex.what();
            const size_t tag = what.find("] ");
            error_ = tag == std::string::npos ? what : what.substr(tag + 2);
        }
        return false;
    }

    const std::string& error() const { return error_; }
    std::vector<std::string>& values() { return values_; }

private:
    enum class Mode { Object, Array };

    bool open(Mode m) {
        if (depth_ == 0) {
            // The first container fixes whether the record is read as an object or as an array.
            mode_ = m;
            seen_.assign(shape_.members.size(), false);
        } else if (depth_ == 1 && mode_ == Mode::Object && member_) {
            return fail("invalid type for member \"" + std::string(shape_.members[*member_]) +
                        "\", expected a string");
        } else if (depth_ == 1 && mode_ == Mode::Array) {
            return fail("invalid type in array, expected a string");
        }
        ++depth_;
        return true;
    }

    bool scalar(const char* kind) {
        if (depth_ == 0)
            return fail(std::string("invalid type: ") + kind + ", expected " + std::string(shape_.typeName));
        if (depth_ != 1) return true;
        if (mode_ == Mode::Object) {
            if (!member_) return true;
            return fail("invalid type for member \"" + std::string(shape_.members[*member_]) +
                        "\", expected a string");
        }
        return fail(std::string("invalid type in array: ") + kind + ", expected a string");
    }

    // Serves arrays that are too short as well as too long.
    bool tooLong() {
        return fail("invalid length, expected " + std::string(shape_.typeName) + " with " +
                    std::to_string(values_.size()) + " elements");
    }

    // The first message wins, and the false result makes the parser stop.
    bool fail(std::string message) {
        if (error_.empty()) error_ = message + whereText(text_, buf_.consumed());
        return false;
    }

    std::string_view text_;
    const CountingBuf& buf_;
    const RecordShape& shape_;
    std::vector<std::string> values_;
    std::vector<bool> seen_;
    // Slot awaiting its value; empty while the value of an unknown member is being read.
    std::optional<size_t> member_;
    Mode mode_ = Mode::Object;
    size_t depth_ = 0;
    size_t count_ = 0;
    std::string error_;
};

}  // namespace

Result<std::vector<std::string>> readStringRecord(std::string_view text, const RecordShape& shape) {
    CountingBuf buf(text);
    std::istream in(&buf);
    RecordSax sax(text, buf, shape);
    bool ok = false;
    try {
        // The parse is strict by default, so anything but whitespace after the record is an error.
        ok = nlohmann::json::sax_parse(in, &sax);
    } catch (const std::exception& ex) {
        return makeError(ex.what());
    }
    if (!ok) return makeError(sax.error().empty() ? "malformed JSON" : sax.error());
    return std::move(sax.values());
}

Result<std::string> writeStringRecord(std::span<const std::string_view> names,
                                      std::span<const std::string> values) {
    std::string out = "{";
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        // dump() throws on invalid UTF-8, so the value is checked first and the failure comes back
        // as a Result.
        if (!validUtf8(values[i]))
            return makeError("the value of \"" + std::string(names[i]) + "\" is not valid UTF-8");
        if (i) out += ',';
        // dump() adds the quotes and escapes, so a value holding a quote or newline cannot break
        // the record.
        out += nlohmann::json(std::string(names[i])).dump();
        out += ':';
        out += nlohmann::json(values[i]).dump();
    }
    out += '}';
    return out;
}

}  // namespace tevak2::launcher
