#pragma once
// Full and short type names ("Managers.EventsContainer", "EventsContainer") taken from the
// compiler, so saved "$type" names and singleton object names follow the C++ namespaces.
#include <string>
#include <string_view>

namespace engine {
namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
  return __PRETTY_FUNCTION__;
}
std::string CleanTypeName(std::string_view pretty);
}  // namespace detail

// "a::b::C" -> "a.b.C".
std::string DottedName(std::string_view cppName);

// Dotted full name: namespaces joined by '.'.
template <class T>
const std::string& FullTypeName() {
  static const std::string name = detail::CleanTypeName(detail::RawTypeName<T>());
  return name;
}

// The name after the last namespace.
template <class T>
const std::string& ShortTypeName() {
  static const std::string name = [] {
    const std::string& full = FullTypeName<T>();
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
  }();
  return name;
}

}  // namespace engine
