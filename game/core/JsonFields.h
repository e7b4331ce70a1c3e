#pragma once
// Records list their fields once, in declaration order, with
//   static constexpr auto Fields() { return std::tuple{Field("name", &Record::name), ...}; }
// and the same list drives writing (save file) and reading (save file and catalogue). Reading
// never throws: a value of the wrong form is reported with its location and the field keeps the
// value it had; null keeps it too.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace Utilities::Json {

using ordered_json = nlohmann::ordered_json;

template <class C, class V>
struct FieldDef {
  const char* name;
  V C::*member;
};
template <class C, class V>
constexpr FieldDef<C, V> Field(const char* name, V C::*member) {
  return {name, member};
}

template <class T>
concept Record = requires {
  T::Fields();
};

// Enumerations may list their member names so readable data files can name them.
template <class E>
struct EnumNames {
  static constexpr bool kAvailable = false;
};
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

// Where reading is and what went wrong there: "source: path: message".
class ReadContext {
 public:
  explicit ReadContext(std::string source, bool reportUnknownFields = false)
      : source_(std::move(source)), reportUnknown_(reportUnknownFields) {}

  void Push(std::string_view segment) {
    marks_.push_back(path_.size());
    if (!path_.empty() && segment.front() != '[') path_ += '.';
    path_ += segment;
  }
  void Pop() {
    path_.resize(marks_.back());
    marks_.pop_back();
  }
  void Problem(std::string_view message) {
    problems_.push_back(source_ + ": " + (path_.empty() ? std::string() : path_ + ": ") +
                        std::string(message));
  }
  // "expected an integer, got \"abc\""
  void Expected(std::string_view what, const ordered_json& got) {
    std::string text = got.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 60) {
      text.resize(57);
      text += "...";
    }
    Problem("expected " + std::string(what) + ", got " + text);
  }
  bool reportUnknownFields() const { return reportUnknown_; }
  const std::vector<std::string>& problems() const { return problems_; }
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  std::string path_;
  std::vector<size_t> marks_;
  std::vector<std::string> problems_;
  bool reportUnknown_;
};

class PathScope {
 public:
  PathScope(ReadContext& ctx, std::string_view segment) : ctx_(ctx) { ctx_.Push(segment); }
  ~PathScope() { ctx_.Pop(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ReadContext& ctx_;
};

// Value forms. Further types (asset references, dates) bring their own Codec<T>.
template <class T, class = void>
struct Codec;

template <class T>
bool ReadValue(const ordered_json& j, T& out, ReadContext& ctx) {
  return Codec<T>::Read(j, out, ctx);
}
template <class T>
ordered_json WriteValue(const T& v) {
  return Codec<T>::Write(v);
}

template <>
struct Codec<bool> {
  static bool Read(const ordered_json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Expected("true or false", j), false;
    out = j.get<bool>();
    return true;
  }
  static ordered_json Write(bool v) { return v; }
};

// A whole number: an integer, or a number with a zero fraction (5000.0, 1e3) as other writers
// and hand edits give them.
inline std::optional<std::int64_t> IntegerOf(const ordered_json& j) {
  if (j.is_number_float()) {
    const double d = j.get<double>();
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!std::isfinite(d) || d != std::trunc(d) || d < -kTwoTo63 || d >= kTwoTo63)
      return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    return j.get<std::int64_t>();
  }
  return std::nullopt;
}

template <>
struct Codec<std::int32_t> {
  static bool Read(const ordered_json& j, std::int32_t& out, ReadContext& ctx) {
    auto v = IntegerOf(j);
    if (!v) return ctx.Expected("an integer", j), false;
    if (*v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max())
      return ctx.Expected("a 32-bit integer", j), false;
    out = static_cast<std::int32_t>(*v);
    return true;
  }
  static ordered_json Write(std::int32_t v) { return v; }
};

template <>
struct Codec<float> {
  static bool Read(const ordered_json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Expected("a number", j), false;
    out = j.get<float>();
    return true;
  }
  static ordered_json Write(float v) { return v; }
};

template <>
struct Codec<std::string> {
  static bool Read(const ordered_json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("a string", j), false;
    out = j.get<std::string>();
    return true;
  }
  static ordered_json Write(const std::string& v) { return v; }
};

template <>
struct Codec<glm::vec3> {
  static bool Read(const ordered_json& j, glm::vec3& out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
      return ctx.Expected("a vector [x, y, z]", j), false;
    out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
  }
  static ordered_json Write(const glm::vec3& v) { return ordered_json::array({v.x, v.y, v.z}); }
};

// Enumerations are written as their numbers; read from numbers or, where listed, names.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static bool Read(const ordered_json& j, E& out, ReadContext& ctx) {
    if constexpr (EnumNames<E>::kAvailable) {
      if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        for (const auto& n : EnumNames<E>::kNames)
          if (n.name == name) {
            out = n.value;
            return true;
          }
        return ctx.Expected("a known name", j), false;
      }
    }
    auto v = IntegerOf(j);
    if (!v || *v < std::numeric_limits<U>::min() || *v > std::numeric_limits<U>::max())
      return ctx.Expected(EnumNames<E>::kAvailable ? "a name or an integer" : "an integer", j),
             false;
    out = static_cast<E>(*v);
    return true;
  }
  static ordered_json Write(E v) { return static_cast<U>(v); }
};

// "[3]"; built by appending (gcc 12 misreports "[" + std::string at -O3).
inline std::string IndexSegment(size_t i) {
  std::string s(1, '[');
  s += std::to_string(i);
  s += ']';
  return s;
}

// Lists: an element that cannot be read is reported and left out; null elements too.
template <class T>
struct Codec<std::vector<T>> {
  static bool Read(const ordered_json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("a list", j), false;
    std::vector<T> list;
    list.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope at(ctx, IndexSegment(i));
      if (j[i].is_null()) {
        ctx.Problem("null element left out");
        continue;
      }
      T element{};
      if (ReadValue(j[i], element, ctx)) list.push_back(std::move(element));
    }
    out = std::move(list);
    return true;
  }
  static ordered_json Write(const std::vector<T>& v) {
    ordered_json a = ordered_json::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  }
};

// Fields of a record from an object: missing or null members keep their values.
template <Record T>
bool ReadFields(const ordered_json& j, T& out, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("an object", j), false;
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              auto it = j.find(f.name);
              if (it == j.end() || it->is_null()) return;
              PathScope at(ctx, f.name);
              auto value = out.*(f.member);
              if (ReadValue(*it, value, ctx)) out.*(f.member) = std::move(value);
            }(),
            ...);
      },
      T::Fields());
  if (ctx.reportUnknownFields()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = it.key() == "$type";
      std::apply([&](const auto&... f) { ((known = known || it.key() == f.name), ...); },
                 T::Fields());
      if (!known) {
        PathScope at(ctx, it.key());
        ctx.Problem("unknown field, ignored");
      }
    }
  }
  return true;
}

template <Record T>
void WriteFields(const T& v, ordered_json& out) {
  std::apply([&](const auto&... f) { ((out[f.name] = WriteValue(v.*(f.member))), ...); },
             T::Fields());
}

// Nested records: objects without "$type".
template <class T>
struct Codec<T, std::enable_if_t<Record<T>>> {
  static bool Read(const ordered_json& j, T& out, ReadContext& ctx) {
    return ReadFields(j, out, ctx);
  }
  static ordered_json Write(const T& v) {
    ordered_json o = ordered_json::object();
    WriteFields(v, o);
    return o;
  }
};

}  // namespace Utilities::Json
