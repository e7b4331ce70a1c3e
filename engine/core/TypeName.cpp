/*
 * Cuts a type's name out of the compiler's function signature and joins its namespaces with dots.
 */
#include "engine/core/TypeName.h"

namespace engine {

std::string DottedName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

namespace detail {
std::string CleanTypeName(std::string_view pretty) {
  // gcc: "... [with T = ns::Type; std::string_view = ...]"; clang: "... [T = ns::Type]".
  auto start = pretty.find("T = ");
  if (start == std::string_view::npos) return std::string(pretty);
  start += 4;
  // With neither mark found, end is npos and the count overshoots, so substr takes the rest.
  auto end = pretty.find_first_of(";]", start);
  return DottedName(pretty.substr(start, end - start));
}
}  // namespace detail

}  // namespace engine
